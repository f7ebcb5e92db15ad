// Presses told from the X server's own repeats of a key held since before activation, fed the X
// events in the order the server sends them: raw key presses, focus changes, KeymapNotify, presses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/platform/sdl/key_repeats.h"
#include "tests/table.h"

namespace {

struct Case {
  const char* name;
  bool rawPresses;       // the raw presses of XInput 2.1 come
  const char* events;    // in, out (activation changes), grab (a grab's focus change), map:CODE..
                         // (the KeymapNotify, those codes down), raw:CODE, press:CODE, release:CODE
  const char* verdicts;  // each press in turn: P pressed, R a repeat
};

void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// Key codes are X's: 113 is Left and 114 Right under the us keymap.

const Case kCases[] = {
    // Xwayland given the keyboard with Left held: FocusIn and KeymapNotify first, the key set down
    // without a press after them, then its repeats.
    {"Xwayland's held key set down after the keymap repeats, never presses", true,
     "in map: press:113 press:113", "RR"},
    {"Xwayland's held key set down before the keymap repeats too", true, "in map:113 press:113",
     "R"},
    {"a key pressed in another window before activation repeats", true,
     "raw:113 out in map:113 press:113", "R"},
    {"a key pressed after activation presses, its repeats do not", true,
     "in map: raw:113 press:113 press:113 press:113", "PRR"},
    {"a held key let go and pressed again presses", true,
     "in map:113 press:113 release:113 raw:113 press:113", "RP"},
    {"a key the window manager's grab took repeats once the grab ends", true,
     "in map: grab raw:113 grab press:113", "R"},
    {"two keys pressed together both press", true, "in map: raw:113 raw:114 press:113 press:114",
     "PP"},
    {"a raw press from the keyboard and again from its master device presses once", true,
     "in map: raw:113 raw:113 press:113 press:113", "PR"},
    {"a raw press of another key vouches for nothing", true, "in map: raw:114 press:113", "R"},
    // Where no raw presses come, the KeymapNotify alone tells.
    {"without raw presses a key down at activation repeats until let go", false,
     "in map:113 press:113 press:113 release:113 press:113", "RRP"},
    {"without raw presses a key pressed after activation presses", false,
     "in map: press:113 press:114", "PP"},
    {"without raw presses each activation takes its own keymap", false,
     "in map:113 out in map:114 press:113 press:114", "PR"},
    {"without raw presses a grab keeps the keymap of the activation", false,
     "in map:113 grab grab press:113", "R"},
};

class KeyRepeatsTable : public ::testing::TestWithParam<Case> {};

// Runs the row's events; the verdict of each press in turn.
std::string Verdicts(const Case& row) {
  KeyRepeats repeats(row.rawPresses);
  std::istringstream events(row.events);
  std::string event, verdicts;
  while (events >> event) {
    const size_t colon = event.find(':');
    const std::string kind = event.substr(0, colon);
    if (kind == "in" || kind == "out") {
      repeats.FocusChanged(true);
    } else if (kind == "grab") {
      repeats.FocusChanged(false);
    } else if (kind == "map") {
      char keys[32] = {};
      std::istringstream codes(event.substr(colon + 1));
      for (std::string code; std::getline(codes, code, ',');) {
        if (code.empty()) continue;
        const int c = std::stoi(code);
        keys[c / 8] = static_cast<char>(keys[c / 8] | (1 << (c % 8)));
      }
      repeats.Keymap(keys);
    } else {
      const int code = std::stoi(event.substr(colon + 1));
      if (kind == "raw") repeats.RawPress(code);
      if (kind == "press") verdicts += repeats.Press(code) ? 'R' : 'P';
      if (kind == "release") repeats.Release(code);
    }
  }
  return verdicts;
}

TEST_P(KeyRepeatsTable, EachPressIsThePlayersOrTheServersRepeat) {
  EXPECT_EQ(Verdicts(GetParam()), GetParam().verdicts) << GetParam().events;
}

INSTANTIATE_TEST_SUITE_P(Table, KeyRepeatsTable, ::testing::ValuesIn(kCases), tables::RowName());

TEST(KeyRepeats, CodesOutsideXsRangeAreNeitherKeptNorRepeats) {
  for (bool raw : {true, false}) {
    KeyRepeats repeats(raw);
    repeats.RawPress(-1);
    repeats.RawPress(256);
    EXPECT_EQ(repeats.Press(-1), false) << "raw " << raw;
    EXPECT_EQ(repeats.Press(256), false) << "raw " << raw;
    repeats.Release(1000);
  }
}

}  // namespace
