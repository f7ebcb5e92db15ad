// The replay tool's script: good lines become events in order, a bad line is named by number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/recording/key_script.h"

namespace {

using namespace std::string_view_literals;

// Feeds scripts to ParseScript through streams and checks the outcome: the list of events, the
// header and checkpoints where a RecordingLines is passed, or one error line that begins with the
// number of the bad line. Good input is also turned back into text with PrintEvent, PrintHeader
// and PrintCheckpoint and parsed again, so that reader and printers are held to one format.
// Refused input sits in tables whose rows are parsed one at a time, each with its own stream,
// events and error, so no row can affect the next. The limits are tried from both sides: the
// longest line taken and one byte more, the last UTF-8 character of a length and the first bytes
// past it.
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
  // Eight lines give six events, as the comment and the blank line add none. The check is fatal
  // because the loop below indexes expected by the size of events.
  ASSERT_EQ(events.size(), 6u);
  struct Expect {
    int32_t frame, query;
    EventKind kind;
    int32_t code;
  };
  // A frame without a dot means query 1, so "3 down 39" becomes {3, 1}, while "3.4" becomes {3,
  // 4}. The two activation events take no key code and leave 0. The last line goes back to frame 1
  // and still comes last: events keep the order of the script and are not sorted by frame. Codes
  // such as -7 and 2147483647 pass, so the script format does not limit codes to those the
  // keyboard model records.
  const Expect expected[] = {
      {3, 1, EventKind::kDown, 39},     {3, 4, EventKind::kUp, 39},
      {10, 2, EventKind::kRepeat, -7},  {12, 1, EventKind::kDeactivate, 0},
      {12, 3, EventKind::kActivate, 0}, {1, 1, EventKind::kDown, 2147483647}};
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].frame, expected[i].frame) << i;
    EXPECT_EQ(events[i].query, expected[i].query) << i;
    EXPECT_EQ(events[i].kind, expected[i].kind) << i;
    EXPECT_EQ(events[i].code, expected[i].code) << i;
  }
}

TEST(ReplayScript, NamesTheFirstBadLine) {
  struct Case {
    // A view carries its own length, which the row with a NUL byte needs: its literal ends in sv,
    // and without that the script would stop at the NUL.
    std::string_view script;
    const char* error;
  };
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
      {"2 pr\x01\xc3\xa9ss 13\n", "line 1: unknown event 'pr\\x01\xc3\xa9ss' ("},
      {"2 pr\\x01'ss 13\n", "line 1: unknown event 'pr\\x01'ss' ("},
      // Text, and UTF-8, whatever the line says, even in a comment.
      {"1 down 13\n2 up 13 # \0\n"sv, "line 2: a NUL byte at byte 11 (a script is text)"},
      {"# caf\xe9\n", "line 1: byte 6 (0xe9) is not UTF-8"},               // Latin-1
      {"# \xc3\n", "line 1: byte 3 (0xc3) is not UTF-8"},                  // cut short
      {"# \xc0\xaf\n", "line 1: byte 3 (0xc0) is not UTF-8"},              // '/' written long
      {"# \xe0\x80\xaf\n", "line 1: byte 3 (0xe0) is not UTF-8"},          // the same in three
      {"# \xed\xa0\x80\n", "line 1: byte 3 (0xed) is not UTF-8"},          // a surrogate half
      {"# \xf4\x90\x80\x80\n", "line 1: byte 3 (0xf4) is not UTF-8"},      // past U+10FFFF
      {"# \x80\n", "line 1: byte 3 (0x80) is not UTF-8"},                  // no start
      {"# \xf8\x88\x80\x80\x80\n", "line 1: byte 3 (0xf8) is not UTF-8"},  // five bytes
  };
  for (const Case& c : cases) {
    // Built from the view, the string keeps its full length, the NUL included.
    std::istringstream in{std::string(c.script)};
    std::vector<KeyEvent> events;
    std::string error;
    EXPECT_FALSE(ParseScript(in, events, error)) << c.script;
    // rfind from position 0 can match only at the very start, so this is a prefix test. Rows may
    // therefore leave out the tail of a message, but never its line number.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// Every character UTF-8 has, of each length, is text a comment may hold.
TEST(ReplayScript, TakesEveryLengthOfUtf8Character) {
  // The characters stand at the edges of each length: U+007F ends the one-byte range, U+0080 and
  // U+07FF bound two bytes, U+0800 and U+FFFF three, U+10000 and U+10FFFF four. Their neighbours
  // are refused in the table above, for example \xf4\x90\x80\x80 just after \xf4\x8f\xbf\xbf.
  std::istringstream in(
      "1 down 13 # \x7f \xc2\x80 \xdf\xbf \xe0\xa0\x80 \xef\xbf\xbf \xf0\x90\x80\x80 "
      "\xf4\x8f\xbf\xbf\n");
  std::vector<KeyEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript(in, events, error)) << error;
  EXPECT_EQ(events.size(), 1u);
}

// However long the bad token, the error line shows 60 bytes of it and says it goes on.
TEST(ReplayScript, ErrorLinesShowTheStartOfALongToken) {
  // With its "2 " and the carriage return the second line is 4003 bytes long, under the limit of
  // 4096. A token long enough to pass that limit would get the error for long lines instead, and
  // the shortening would go untested.
  std::istringstream in("1 down 13\n2 " + std::string(4000, 'x') + "\r\n");
  std::vector<KeyEvent> events;
  std::string error;
  ASSERT_FALSE(ParseScript(in, events, error));
  // The whole message is compared here, so the carriage return of the line end must not show up in
  // it, and the list of known events must still follow the cut token.
  EXPECT_EQ(error, "line 2: unknown event '" + std::string(60, 'x') +
                       "...' (down, up, repeat, activate, deactivate)");
}

// A line may be kLongestScriptLine bytes long, its line end left out, whatever fills it; one byte
// more and it is refused by its number, whatever it holds.
TEST(ReplayScript, RefusesALineLongerThanAnyScriptHolds) {
  const size_t longest = kLongestScriptLine;
  const std::string event = "2 down 13 #";
  struct Case {
    std::string line;
    bool good;
  };
  // The lengths work out to the limit or one past it. The event text is 11 bytes, so longest - 11
  // filler bytes make exactly 4096, and "2 down 13" is 9 bytes, so longest - 9 spaces do the same.
  // One filler byte more makes 4097, which is refused even where the excess is only trailing
  // spaces or a comment.
  const Case cases[] = {
      {event + std::string(longest - event.size(), 'c'), true},
      {"2 down 13" + std::string(longest - 9, ' '), true},
      {event + std::string(longest - event.size() - 1, 'c') + "\r",
       true},  // a CRLF line end's CR counts
      {event + std::string(longest - event.size() + 1, 'c'), false},
      {"2 down 13" + std::string(longest - 8, ' '), false},
      {"#" + std::string(longest, 'c'), false},
      {std::string(1 << 20, 'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.size());
    std::istringstream in("1 up 13\n" + c.line + "\n3 up 13\n");
    std::vector<KeyEvent> events;
    std::string error;
    EXPECT_EQ(ParseScript(in, events, error), c.good) << error;
    // A good script must leave the error empty. The number in the message is written out, so a
    // change of kLongestScriptLine has to be made here as well.
    EXPECT_EQ(error, c.good ? "" : "line 2: longer than 4096 bytes");
  }
}

// Reads a script that is expected to be good. A failure is recorded with EXPECT_TRUE, because the
// fatal ASSERT macros return without a value and cannot stand in a function that returns one; the
// caller goes on with whatever events were read.
std::vector<KeyEvent> Parse(std::istream& in) {
  std::vector<KeyEvent> events;
  std::string error;
  EXPECT_TRUE(ParseScript(in, events, error)) << error;
  return events;
}

// Parse, print and parse again: the same events, for every script of the saved corpus (every form
// of event, comments, CRLF line ends, events out of frame order, the extreme numbers).
TEST(ReplayScript, PrintedEventsReadBackTheSame) {
  // Counts the scripts read, because a loop over an empty folder would otherwise pass without
  // checking anything.
  int scripts = 0;
  // Each entry of the folder is taken for a script, so one that does not parse, or holds no event,
  // fails the test. The order of the entries is unspecified and does not matter, as each is
  // checked by itself.
  for (const auto& entry : std::filesystem::directory_iterator(ORVANTA_REPLAY_CORPUS)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream file(entry.path());
    const auto events = Parse(file);
    // A file that could not be opened reads as empty, and two empty lists would compare equal
    // below.
    EXPECT_FALSE(events.empty());
    std::string printed;
    // PrintEvent gives a line without its end, so the newline is added here to keep the events
    // apart.
    for (const auto& event : events) printed += PrintEvent(event) + '\n';
    std::istringstream again(printed);
    // The events are compared rather than the text, since comments, blank lines and spacing are
    // not part of an event and cannot come back.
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

// A recording's own lines: the header first, then events and checkpoints in frame order.
const std::string kCheckpoint60 =
    "60 checkpoint "
    "{\"frame\":60,\"score\":0,\"level\":1,\"lives\":3,\"bat\":590,\"ball\":[380,400,0,7,0],"
    "\"bricks\":70,\"angle\":5.9999967,\"end\":null} 7c7af461fc9240f6";
// Joins kCheckpoint60 into its text, so it must stay below that constant: globals of one file are
// initialised in the order they are defined. The comment ahead of the header shows that the header
// need only be the first line that is not a comment, and the one checkpoint ended by CRLF shows
// that the carriage return is not taken into the digest.
const std::string kRecording =
    "# a recording\n"
    "recording 1 orvanta 1.0.0 windows\n"
    "2.1 down 39\n" +
    kCheckpoint60 + "\r\n" +
    "61.4 up 39\n"
    "75 checkpoint "
    "{\"frame\":75,\"score\":-2,\"level\":9,\"lives\":-1,\"bat\":0,\"ball\":[-0.5,601,"
    "-0.71428573,-7,1],\"bricks\":0,\"angle\":7.5,\"end\":\"lost\"} 0123456789abcdef # the end\n";

TEST(ReplayScript, ReadsARecordingsHeaderAndCheckpoints) {
  std::istringstream in(kRecording);
  std::vector<KeyEvent> events;
  RecordingLines recording;
  std::string error;
  // The fourth argument receives the header and the checkpoints. They are kept apart from the
  // events, so the list below holds only the two key lines.
  ASSERT_TRUE(ParseScript(in, events, error, &recording)) << error;
  ASSERT_TRUE(recording.header.has_value());
  EXPECT_EQ(recording.header->program, "orvanta");
  EXPECT_EQ(recording.header->version, "1.0.0");
  EXPECT_EQ(recording.header->system, "windows");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].frame, 61);
  EXPECT_EQ(events[1].query, 4);
  ASSERT_EQ(recording.checkpoints.size(), 2u);
  EXPECT_EQ(recording.checkpoints[0].frame, 60);
  EXPECT_EQ(recording.checkpoints[1].frame, 75);
  EXPECT_EQ(recording.checkpoints[1].wall, "0123456789abcdef");
  // Printed, the lines read back to the same header and checkpoints.
  std::string printed = PrintHeader(*recording.header) + "\n";
  for (const Checkpoint& c : recording.checkpoints) printed += PrintCheckpoint(c) + "\n";
  std::istringstream again(printed);
  RecordingLines reread;
  // The events vector is passed again only because the call needs one; its contents are not looked
  // at after this.
  ASSERT_TRUE(ParseScript(again, events, error, &reread)) << error;
  // The header read has no rules in it, yet it prints with "rules 1": the default is written out,
  // so the printed header is not the text that was read.
  EXPECT_EQ(PrintHeader(*reread.header), "recording 1 orvanta 1.0.0 windows rules 1");
  ASSERT_EQ(reread.checkpoints.size(), 2u);
  EXPECT_EQ(reread.checkpoints[1].state, recording.checkpoints[1].state);
  // Comparing with the original text shows that every number, such as the angle 5.9999967, comes
  // back digit for digit.
  EXPECT_EQ(PrintCheckpoint(reread.checkpoints[0]), kCheckpoint60);
}

// The rules a recording's game played by: named in its header, or the first rules in a header
// written before they had a number.
TEST(ReplayScript, ReadsTheRulesOfARecordingsHeader) {
  // The last row shows that program, version and system are taken as plain words, and that a rules
  // number well above the first is read and not refused. A header alone is a good script, without
  // any event.
  const std::pair<const char*, int32_t> cases[] = {
      {"recording 1 orvanta 1.0.0 linux\n", kFirstRules},
      {"recording 1 orvanta 1.0.0 linux rules 1\n", 1},
      {"recording 1 orvanta-replay 2.0 web rules 17\n", 17}};
  for (const auto& [text, rules] : cases) {
    std::istringstream in(text);
    std::vector<KeyEvent> events;
    RecordingLines recording;
    std::string error;
    ASSERT_TRUE(ParseScript(in, events, error, &recording)) << error;
    ASSERT_TRUE(recording.header.has_value());
    EXPECT_EQ(recording.header->rules, rules) << text;
  }
}

TEST(ReplayScript, NamesTheFirstBadLineOfARecording) {
  // A good state line, from which the bad ones are made by one change each. The fields in the
  // messages count from 1 with the ball's five numbers as fields 6 to 10, so bricks is field 11,
  // angle 12 and end 13.
  const std::string state =
      "{\"frame\":60,\"score\":0,\"level\":1,\"lives\":3,\"bat\":590,\"ball\":[380,400,0,7,0],"
      "\"bricks\":70,\"angle\":6,\"end\":null}";
  // Returns a copy of the state with the first match of from replaced. The text must occur in the
  // state: otherwise find gives npos, and replace throws std::out_of_range.
  const auto with = [&state](const std::string& from, const std::string& to) {
    return std::string(state).replace(state.find(from), from.size(), to);
  };
  struct Case {
    std::string script;
    const char* error;
  };
  // A number passes only in the one spelling the game writes, so 590.0, +0, 00 and 6.00000001 are
  // refused where 590, 0 and 6 stand. An extra fifth-ball value shows up as an error in field 11,
  // because the text expected ahead of bricks is not there. A second checkpoint of the same frame
  // is refused too, and a comment after the last frame's checkpoint is allowed but still counts as
  // a line.
  const Case cases[] = {
      {"1 down 13\nrecording 1 orvanta 1.0.0 linux\n",
       "line 2: a recording's header is its first line"},
      {"recording 1 a b c\nrecording 1 a b c\n", "line 2: a recording's header is its first line"},
      {"recording 1 orvanta 1.0.0\n",
       "line 1: a recording's header reads 'recording 1 PROGRAM VERSION SYSTEM rules N'"},
      {"recording 1 orvanta 1.0.0 linux rules\n", "line 1: 'rules' needs the number of the rules"},
      {"recording 1 orvanta 1.0.0 linux rules 0\n",
       "line 1: 'rules' needs the number of the rules"},
      {"recording 1 orvanta 1.0.0 linux rules 1.5\n",
       "line 1: 'rules' needs the number of the rules"},
      {"recording 1 orvanta 1.0.0 linux rules 2 x\n",
       "line 1: unexpected 'x' at the end of the line"},
      {"recording 2 orvanta 1.0.0 linux\n",
       "line 1: recording format '2' is not one this program reads (it reads 1)"},
      {"recording 1 orvanta 1.0.0 linux x\n", "line 1: unexpected 'x' at the end of the line"},
      {"60.4 checkpoint " + state + " 0123456789abcdef\n",
       "line 1: a checkpoint belongs to the end of a frame"},
      {"60 checkpoint " + state + "\n",
       "line 1: 'checkpoint' needs the state line and the wall's digest"},
      {"60 checkpoint " + state + " 0123456789ABCDEF\n",
       "line 1: the wall's digest is 16 digits 0-9 and a-f, not '0123"},
      {"60 checkpoint " + state + " 0123456789abcde\n", "line 1: the wall's digest is 16 digits"},
      {"60 checkpoint " + state + " 0123456789abcdef 1\n",
       "line 1: unexpected '1' at the end of the line"},
      {"61 checkpoint " + state + " 0123456789abcdef\n",
       "line 1: the checkpoint of frame 61 holds the state of frame 60"},
      {"60 checkpoint " + state + " 0123456789abcdef\n60 checkpoint " + state +
           " 0123456789abcdef\n",
       "line 2: a checkpoint of frame 60 after one of frame 60"},
      // The state line as the game writes it, and nothing else: every field, in its place.
      {"60 checkpoint " + with("\"bat\":590", "\"bat\":590.0") + " 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: field 5 after ',\"bat\":'"},
      {"60 checkpoint " + with("\"score\":0", "\"score\":+0") + " 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: field 2"},
      {"60 checkpoint " + with("\"score\":0", "\"score\":00") + " 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: field 2"},
      {"60 checkpoint " + with("\"lives\":3", "\"lives\":2147483648") + " 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: field 4"},
      {"60 checkpoint " + with("\"angle\":6", "\"angle\":6.00000001") + " 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: field 12"},
      {"60 checkpoint " + with("null", "\"won\"") + " 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: field 13"},
      // No state of the game holds a NaN or an infinity, whatever sign a C library gives it.
      {"60 checkpoint " + with("\"angle\":6", "\"angle\":-nan") + " 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: field 12"},
      {"60 checkpoint " + with("\"angle\":6", "\"angle\":nan") + " 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: field 12"},
      {"60 checkpoint " + with("[380,400,0,", "[380,400,inf,") + " 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: field 8"},
      {"60 checkpoint " + with("[380,", "[-inf,") + " 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: field 6"},
      // Nothing comes after the checkpoint of the game's last frame.
      {"60 checkpoint " + with("null", "\"escape\"") + " 0123456789abcdef\n61 down 13\n",
       "line 2: the game ended in frame 60, as its checkpoint says: nothing comes after it"},
      {"60 checkpoint " + with("null", "\"lost\"") +
           " 0123456789abcdef\n# a comment is no line of the game\n61.2 up 39\n",
       "line 3: the game ended in frame 60"},
      {"60 checkpoint " + with(",\"level\":1", "") + " 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: field 3 does not start"},
      {"60 checkpoint " + with("0,7,0]", "0,7,0,1]") + " 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: field 11"},
      {"60 checkpoint " + with("null}", "null,\"wall\":[]}") + " 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: the line does not end"},
      {"60 checkpoint {} 0123456789abcdef\n",
       "line 1: the checkpoint's state is not a state line: field 1"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.script);
    std::vector<KeyEvent> events;
    RecordingLines recording;
    std::string error;
    EXPECT_FALSE(ParseScript(in, events, error, &recording)) << c.script;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    // A plain script is held to the same lines.
    std::istringstream plain(c.script);
    // The first parse has used up its stream, so the same text needs a new one.
    std::string plainError;
    EXPECT_FALSE(ParseScript(plain, events, plainError)) << c.script;
    // Compares the whole message, not just its start, so passing a RecordingLines may not change
    // the wording either.
    EXPECT_EQ(plainError, error);
  }
}

}  // namespace
