// The merging of key holders, played in the game on the virtual platform: the keyboard's events
// and the devices' readings given in each frame, and the events the game's keyboard model takes
// (what a recording keeps) compared with those expected.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/input/input_sources.h"
#include "objects/keys.h"
#include "tests/table.h"
#include "tools/headless_game.h"

namespace {

// Plays tables of keyboard messages and device readings into InputSources while a headless game
// runs, and checks which key events reach the game. Each row's steps are applied by a callback
// that runs when the game asks for keys; InputSources merges them and passes the outcome to the
// game's Keyboard, whose events a recorder collects for comparison with the row's list. The
// callback learns the frame through a pointer set once the game is built. A last test checks the
// merging by how far the bat travels.
enum Op { kKeyDown, kKeyRepeat, kKeyUp, kReport, kUnplug, kActivate, kDeactivate, kRegain };
constexpr int32_t kKeyboard = -1;  // for the table's readers: the keyboard's own messages
constexpr int32_t kPad1 = 1, kPad2 = 2;

// Steps of the same frame are applied in the order the row lists them. Apply reads the source only
// for kReport and kUnplug, so the rows for activation, deactivation and regained focus just repeat
// the op in that place.
struct Step {
  int32_t frame;
  int32_t source;  // kKeyboard or a device's id
  Op op;
  std::vector<int32_t> codes;  // the key of a keyboard message; every key a reading holds
};

// A KeyEvent without its query number: the rows fix the frame, kind and code of an event, not
// which of the frame's key queries it came before.
struct Taken {
  int32_t frame;
  EventKind kind;
  int32_t code;
  bool operator==(const Taken& o) const {
    return frame == o.frame && kind == o.kind && code == o.code;
  }
};
// GoogleTest prints the two lists through this when they differ; the kind shows as its
// enumerator's number.
std::ostream& operator<<(std::ostream& out, const Taken& t) {
  return out << t.frame << ":" << static_cast<int>(t.kind) << ":" << t.code;
}

struct Case {
  std::string name;
  std::vector<Step> steps;
  std::vector<Taken> taken;
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

constexpr EventKind D = EventKind::kDown, U = EventKind::kUp, R = EventKind::kRepeat;
constexpr EventKind A = EventKind::kActivate, X = EventKind::kDeactivate;
constexpr int32_t L = kKeyLeft, RT = kKeyRight, E = kKeyEnter, ESC = kKeyEscape;

// A reading is the whole set of keys a pad holds, so events come from the difference to the
// reading before: {L} then {RT} gives Left up and Right down in frame 2, and {RT} again in frame 3
// gives nothing. After kActivate a key the pad still holds stays silent until a reading lacks it:
// held in frames 5 and 6, gone in 7, it counts as pressed in 8. After kRegain the next reading
// presses it at once.
const std::vector<Case> kCases = {
    {"the keyboard alone passes on every message",
     {{1, kKeyboard, kKeyDown, {RT}},
      {2, kKeyboard, kKeyRepeat, {RT}},
      {3, kKeyboard, kKeyDown, {RT}},
      {4, kKeyboard, kKeyUp, {RT}},
      {5, kKeyboard, kKeyUp, {RT}}},
     {{1, D, RT}, {2, R, RT}, {3, D, RT}, {4, U, RT}, {5, U, RT}}},
    {"pad first, keyboard last: down at the first, up at the last",
     {{1, kPad1, kReport, {RT}},
      {2, kKeyboard, kKeyDown, {RT}},
      {3, kPad1, kReport, {}},
      {4, kKeyboard, kKeyUp, {RT}}},
     {{1, D, RT}, {4, U, RT}}},
    {"keyboard first, pad last",
     {{1, kKeyboard, kKeyDown, {RT}},
      {2, kPad1, kReport, {RT}},
      {3, kKeyboard, kKeyUp, {RT}},
      {4, kPad1, kReport, {}}},
     {{1, D, RT}, {4, U, RT}}},
    {"the keyboard's repeats pass while a pad holds the key",
     {{1, kPad1, kReport, {L}},
      {2, kKeyboard, kKeyDown, {L}},
      {3, kKeyboard, kKeyRepeat, {L}},
      {4, kKeyboard, kKeyUp, {L}},
      {5, kPad1, kReport, {}}},
     {{1, D, L}, {3, R, L}, {5, U, L}}},
    {"two pads press Enter once",
     {{1, kPad1, kReport, {E}},
      {2, kPad2, kReport, {E}},
      {3, kPad1, kReport, {}},
      {4, kPad2, kReport, {}}},
     {{1, D, E}, {4, U, E}}},
    {"a pad moving from Left to Right",
     {{1, kPad1, kReport, {L}}, {2, kPad1, kReport, {RT}}, {3, kPad1, kReport, {RT}}},
     {{1, D, L}, {2, U, L}, {2, D, RT}}},
    {"a second pad plugged in works at once",
     {{1, kPad1, kReport, {}}, {5, kPad2, kReport, {ESC}}},
     {{5, D, ESC}}},
    {"unplugging lets go what only that pad held",
     {{1, kPad1, kReport, {E, RT}},
      {2, kKeyboard, kKeyDown, {E}},
      {3, kPad1, kUnplug, {}},
      {4, kKeyboard, kKeyUp, {E}}},
     {{1, D, E}, {1, D, RT}, {3, U, RT}, {4, U, E}}},
    {"unplugging one of two pads holding a key keeps it",
     {{1, kPad1, kReport, {RT}},
      {1, kPad2, kReport, {RT}},
      {2, kPad1, kUnplug, {}},
      {3, kPad2, kUnplug, {}}},
     {{1, D, RT}, {3, U, RT}}},
    {"a pad plugged in again holds anew",
     {{1, kPad1, kReport, {RT}}, {2, kPad1, kUnplug, {}}, {3, kPad1, kReport, {RT}}},
     {{1, D, RT}, {2, U, RT}, {3, D, RT}}},
    {"deactivation releases all; a button held across counts once pressed again",
     {{1, kPad1, kReport, {RT}},
      {1, kKeyboard, kKeyDown, {E}},
      {2, kDeactivate, kDeactivate, {}},
      {3, kPad1, kReport, {RT}},
      {4, kActivate, kActivate, {}},
      {5, kPad1, kReport, {RT}},
      {6, kPad1, kReport, {RT}},
      {7, kPad1, kReport, {}},
      {8, kPad1, kReport, {RT}}},
     {{1, D, RT}, {1, D, E}, {2, X, 0}, {4, A, 0}, {8, D, RT}}},
    {"a pad is not read while the game is inactive",
     {{1, kDeactivate, kDeactivate, {}},
      {2, kPad1, kReport, {E}},
      {3, kPad1, kReport, {}},
      {4, kActivate, kActivate, {}},
      {5, kPad1, kReport, {}},
      {6, kPad1, kReport, {E}}},
     {{1, X, 0}, {4, A, 0}, {6, D, E}}},
    {"only the keys held at activation wait to be let go",
     {{1, kPad1, kReport, {}},
      {1, kActivate, kActivate, {}},
      {2, kPad1, kReport, {L}},
      {3, kPad1, kReport, {L, E}},
      {4, kPad1, kReport, {E}},
      {5, kPad1, kReport, {L, E}}},
     {{1, A, 0}, {3, D, E}, {5, D, L}}},
    {"activation forgets the keyboard's keys; its late up leaves the pad's Right held",
     {{1, kPad1, kReport, {RT}},
      {1, kKeyboard, kKeyDown, {RT}},
      {2, kActivate, kActivate, {}},
      {3, kPad1, kReport, {}},
      {4, kPad1, kReport, {RT}},
      {5, kKeyboard, kKeyUp, {RT}}},
     {{1, D, RT}, {2, A, 0}, {4, D, RT}}},
    {"a focus the finger brings: what it holds is pressed again at once",
     {{1, kPad1, kReport, {RT}},
      {2, kRegain, kRegain, {}},
      {2, kPad1, kReport, {RT}},
      {3, kPad1, kReport, {}}},
     {{1, D, RT}, {2, A, 0}, {2, D, RT}, {3, U, RT}}},
    {"a focus the finger brings forgets the keyboard's keys, whose late up changes nothing held",
     {{1, kKeyboard, kKeyDown, {L}},
      {1, kPad1, kReport, {RT}},
      {2, kRegain, kRegain, {}},
      {3, kPad1, kReport, {RT}},
      {4, kKeyboard, kKeyUp, {L}}},
     {{1, D, L}, {1, D, RT}, {2, A, 0}, {3, D, RT}, {4, U, L}}},
    {"after a deactivation, a focus the finger brings reads the device anew",
     {{1, kDeactivate, kDeactivate, {}},
      {2, kPad1, kReport, {L}},
      {3, kRegain, kRegain, {}},
      {3, kPad1, kReport, {L}}},
     {{1, X, 0}, {3, A, 0}, {3, D, L}}},
    // Frame 0: read while the window opens, before the model starts with every key released.
    {"a pad button held at start-up gives no key-up without its key-down",
     {{0, kPad1, kReport, {RT}},
      {1, kPad1, kReport, {RT}},
      {3, kPad1, kReport, {}},
      {5, kPad1, kReport, {RT}}},
     {{5, D, RT}}},
    {"a pad button held at start-up swallows none of the keyboard's",
     {{0, kPad1, kReport, {RT, E}},
      {2, kKeyboard, kKeyDown, {RT}},
      {3, kKeyboard, kKeyUp, {RT}},
      {4, kKeyboard, kKeyDown, {E}},
      {5, kPad1, kReport, {}},
      {6, kKeyboard, kKeyUp, {E}}},
     {{2, D, RT}, {3, U, RT}, {4, D, E}, {6, U, E}}},
};

// GoogleTest lists the table's tests under Table/InputSourcesInGame, so the plain TEST further
// down can use the same suite name without mixing two fixture classes in one suite.
class InputSourcesInGame : public ::testing::TestWithParam<Case> {};

void Apply(InputSources& sources, Keyboard& keyboard, const Step& s) {
  KeySet held;
  for (int32_t code : s.codes) held[code] = true;
  switch (s.op) {
    // A keyboard row needs its one key: at(0) throws on an empty list, where [0] would read past
    // the end.
    case kKeyDown: sources.KeyDown(keyboard, s.codes.at(0)); break;
    case kKeyRepeat: sources.KeyRepeat(keyboard, s.codes.at(0)); break;
    case kKeyUp: sources.KeyUp(keyboard, s.codes.at(0)); break;
    // An empty set is a real reading, by which the pad lets go of all it held. For a pad that is
    // gone the rows use kUnplug.
    case kReport: sources.Report(keyboard, s.source, held); break;
    case kUnplug: sources.Unplug(keyboard, s.source); break;
    case kActivate: sources.Activate(keyboard); break;
    case kDeactivate: sources.Deactivate(keyboard); break;
    case kRegain: sources.Regain(keyboard); break;
  }
}

TEST_P(InputSourcesInGame, TheModelTakesTheMergedEvents) {
  const Case& c = GetParam();
  InputSources sources;
  // Stays null while the HeadlessGame constructor runs, since there is no game to ask for its
  // frame yet; the callback takes that time as frame 0.
  HeadlessGame* running = nullptr;
  // Starts below 0 so that the steps of frame 0 are not taken for done.
  int32_t doneFrame = -1;
  // Each frame's steps at its first keyboard query, where a platform pumps the system's messages;
  // frame 0's as the window opens.
  auto onPump = [&](Keyboard& keyboard) {
    const int32_t frame = running ? running->frame() : 0;
    // The callback can run several times in a frame. Without this check the steps would be applied
    // again at each run, and a keyboard key-down, which is passed on every time when no pad holds
    // the key, would be recorded more than once.
    if (frame == doneFrame) return;
    doneFrame = frame;
    for (const Step& s : c.steps) {
      if (s.frame == doneFrame) Apply(sources, keyboard, s);
    }
  };
  HeadlessGame game({}, CanvasKind::kDark, {}, onPump);
  std::vector<Taken> taken;
  // The recorder is attached only after the constructor has returned, so the list holds nothing
  // from frame 0; the start-up rows therefore expect no event for a button read as the window
  // opened.
  game.window.RecordKeys([&](const KeyEvent& e) { taken.push_back({e.frame, e.kind, e.code}); });
  // Must be set before Run: with a null pointer the callback would go on seeing frame 0, and no
  // later step would be applied.
  running = &game;
  // Ten frames cover the table, whose last step is in frame 8; a step beyond frame 10 would never
  // be applied.
  game.Run(10);
  // The order counts as well as the content: in a pad's change from Left to Right, the key-up has
  // to come before the key-down.
  EXPECT_EQ(taken, c.taken);
}

INSTANTIATE_TEST_SUITE_P(Table, InputSourcesInGame, ::testing::ValuesIn(kCases), tables::RowName());

// The bat moves while a pad holds Right and the keyboard's Right has gone up meanwhile.
TEST(InputSourcesInGame, BatRunsWhileAnyHolderHoldsRight) {
  InputSources sources;
  HeadlessGame* running = nullptr;
  auto onPump = [&](Keyboard& keyboard) {
    // Nothing is reported during start-up, so the pad's Right is first seen in frame 1 as a fresh
    // press, not as a button held from before the game.
    if (!running) return;
    KeySet right;
    // The pad holds Right in frames 1 to 6. The same reading may be given several times in a
    // frame, which is harmless because an unchanged reading makes no event.
    right[kKeyRight] = running->frame() <= 6;
    sources.Report(keyboard, kPad1, right);
    if (running->frame() == 2) sources.KeyDown(keyboard, kKeyRight);
    // The keyboard's hold, from frame 2 to frame 4, lies wholly inside the pad's, so this key-up
    // must not stop the bat.
    if (running->frame() == 4) sources.KeyUp(keyboard, kKeyRight);
  };
  HeadlessGame game({}, CanvasKind::kDark, {}, onPump);
  running = &game;
  game.Run(10);
  // Six moves of 7 take the bat from 345 to 387. Frame 7 adds none, because the reading without
  // Right arrives before that frame's bat query.
  EXPECT_EQ(game.game.bat.x, 345.0f + 7.0f * 6);
}

}  // namespace
