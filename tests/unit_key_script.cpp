// The replay tool's script: good lines become events in order, a bad line is named by number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/key_script.h"

namespace {

TEST(ReplayScript, ReadsEveryFormOfEvent) {
  std::istringstream in(
      "# a comment line\n"
      "\n"
      "3 down 39   # Right arrow, before the first query\n"
      "3.4 up 39\n"
      "  10.2 repeat -7\n"
      "12 deactivate\n"
      "12.3 activate\n"
      "1 down 2147483647\n");
  std::vector<KeyEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript(in, events, error)) << error;
  ASSERT_EQ(events.size(), 6u);
  struct Expect { int32_t frame, query; EventKind kind; int32_t code; };
  const Expect expected[] = {{3, 1, EventKind::kDown, 39},       {3, 4, EventKind::kUp, 39},
                             {10, 2, EventKind::kRepeat, -7},    {12, 1, EventKind::kDeactivate, 0},
                             {12, 3, EventKind::kActivate, 0},   {1, 1, EventKind::kDown, 2147483647}};
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].frame, expected[i].frame) << i;
    EXPECT_EQ(events[i].query, expected[i].query) << i;
    EXPECT_EQ(events[i].kind, expected[i].kind) << i;
    EXPECT_EQ(events[i].code, expected[i].code) << i;
  }
}

TEST(ReplayScript, NamesTheFirstBadLine) {
  struct Case { const char* script; const char* error; };
  const Case cases[] = {
      {"1 down 13\n0 down 13\n", "line 2: '0' is not a frame number"},
      {"x down 13\n", "line 1: 'x' is not a frame number"},
      {"2.5 down 13\n", "line 1: '2.5': the query after the dot must be 1, 2, 3 or 4"},
      {"2. down 13\n", "line 1: '2.'"},
      {"2 press 13\n", "line 1: unknown event 'press'"},
      {"2\n", "line 1: an event"},
      {"\n\n2 down\n", "line 3: 'down' needs a key code"},
      {"2 up thirteen\n", "line 1: 'up' needs a key code"},
      {"2 down 2147483648\n", "line 1: 'down' needs a key code"},
      {"2 activate 13\n", "line 1: unexpected '13'"},
      {"2 down 13 14\n", "line 1: unexpected '14'"},
      {"99999999999 down 13\n", "line 1: '99999999999' is not a frame number"},
      {"2 pr\x01\xe9ss 13\n", "line 1: unknown event 'pr\\x01\\xe9ss' ("},
      {"2 pr\\x01'ss 13\n", "line 1: unknown event 'pr\\x5cx01\\x27ss' ("},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.script);
    std::vector<KeyEvent> events;
    std::string error;
    EXPECT_FALSE(ParseScript(in, events, error)) << c.script;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// However long the bad token, the error line shows 60 bytes of it and says it goes on.
TEST(ReplayScript, ErrorLinesShowTheStartOfALongToken) {
  std::istringstream in("1 down 13\n2 " + std::string(10000, 'x') + "\r\n");
  std::vector<KeyEvent> events;
  std::string error;
  ASSERT_FALSE(ParseScript(in, events, error));
  EXPECT_EQ(error, "line 2: unknown event '" + std::string(60, 'x') + "...' (down, up, repeat, activate, deactivate)");
}

std::vector<KeyEvent> Parse(std::istream& in) {
  std::vector<KeyEvent> events;
  std::string error;
  EXPECT_TRUE(ParseScript(in, events, error)) << error;
  return events;
}

// Parse, print and parse again: the same events, for every script of the saved corpus (every form
// of event, comments, CRLF line ends, events out of frame order, the extreme numbers).
TEST(ReplayScript, PrintedEventsReadBackTheSame) {
  int scripts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ORVANTA_REPLAY_CORPUS)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream file(entry.path());
    const auto events = Parse(file);
    EXPECT_FALSE(events.empty());
    std::string printed;
    for (const auto& event : events) printed += PrintEvent(event) + '\n';
    std::istringstream again(printed);
    const auto reread = Parse(again);
    ASSERT_EQ(reread.size(), events.size()) << printed;
    for (size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(reread[i].frame, events[i].frame) << PrintEvent(events[i]);
      EXPECT_EQ(reread[i].query, events[i].query) << PrintEvent(events[i]);
      EXPECT_EQ(reread[i].kind, events[i].kind) << PrintEvent(events[i]);
      EXPECT_EQ(reread[i].code, events[i].code) << PrintEvent(events[i]);
    }
    scripts += 1;
  }
  EXPECT_GT(scripts, 0) << "no scripts in " << ORVANTA_REPLAY_CORPUS;
}

}  // namespace
