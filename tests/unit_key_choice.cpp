// The player's keys: (keys chosen, keyboard keys pressed) -> the events the game's keyboard model
// takes, which are what a recording keeps; the names of keys; the choices refused.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/input/input_sources.h"
#include "app/input/key_choice.h"
#include "objects/keys.h"
#include "tests/table.h"
#include "tools/headless_game.h"

namespace {

// Checks how a KeyChoice turns keyboard keys into the game's four keys. The table's rows read a
// choice from text, hand it to InputSources before the game starts, press keys in given frames and
// compare the events recorded from the game's keyboard model. Further tests follow one chosen key
// as far as the bat, look up key names directly, and check that a refused choice gives its exact
// reason and leaves the defaults standing.
constexpr int32_t L = kKeyLeft, RT = kKeyRight, E = kKeyEnter, ESC = kKeyEscape;
constexpr int32_t kF11 = 122, kSpace = 32;

struct Press {
  int32_t frame;
  bool down;    // else up
  int32_t key;  // the keyboard's code
};

// The code is the one the game's model receives, after the choice has been applied, whereas Press
// holds the key as struck.
struct Taken {
  int32_t frame;
  bool down;
  int32_t code;
  bool operator==(const Taken& o) const {
    return frame == o.frame && down == o.down && code == o.code;
  }
};
std::ostream& operator<<(std::ostream& out, const Taken& t) {
  return out << t.frame << (t.down ? " down " : " up ") << t.code;
}

struct Case {
  std::string name;
  std::string keys;  // as --keys gives them; empty: the defaults
  std::vector<Press> presses;
  std::vector<Taken> taken;
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// A quoted letter is a key of the keyboard, a bare L the game's Left: under j,l,k,q the press {3,
// true, 'L'} comes out as {3, true, RT}. The four names stand for Left, Right, Enter and Escape in
// that order. A default key that loses its part splits two ways: the arrows, Enter and Escape
// vanish, while A and Space arrive under their own codes.
const std::vector<Case> kCases = {
    {"defaults: A, D and Space play Left, Right and Enter",
     "",
     {{1, true, 'A'},
      {2, false, 'A'},
      {3, true, 'D'},
      {4, false, 'D'},
      {5, true, kSpace},
      {6, false, kSpace}},
     {{1, true, L}, {2, false, L}, {3, true, RT}, {4, false, RT}, {5, true, E}, {6, false, E}}},
    {"defaults: the arrows, Enter and Escape as ever",
     "",
     {{1, true, L}, {2, false, L}, {3, true, RT}, {4, true, E}, {5, true, ESC}},
     {{1, true, L}, {2, false, L}, {3, true, RT}, {4, true, E}, {5, true, ESC}}},
    {"defaults: A and Left held together are one press, let go at the last",
     "",
     {{1, true, 'A'}, {2, true, L}, {3, false, 'A'}, {5, false, L}},
     {{1, true, L}, {5, false, L}}},
    {"defaults: other keys reach the model as they are, F11 among them",
     "",
     {{1, true, kF11}, {2, false, kF11}, {3, true, 'W'}},
     {{1, true, kF11}, {2, false, kF11}, {3, true, 'W'}}},
    {"j,l,k,q: J, L, K and Q play the four keys",
     "j,l,k,q",
     {{1, true, 'J'}, {2, false, 'J'}, {3, true, 'L'}, {4, true, 'K'}, {5, true, 'Q'}},
     {{1, true, L}, {2, false, L}, {3, true, RT}, {4, true, E}, {5, true, ESC}}},
    {"j,l,k,q: the arrows, Enter and Escape do nothing; A is only a letter",
     "j,l,k,q",
     {{1, true, L}, {2, true, E}, {3, true, ESC}, {4, true, 'A'}, {5, true, kSpace}},
     {{4, true, 'A'}, {5, true, kSpace}}},
    {"blanks around the names: j, l, k, q",
     " j , l,k,  q",
     {{1, true, 'J'}, {2, true, 'Q'}},
     {{1, true, L}, {2, true, ESC}}},
    {"right,left,enter,escape: the arrows swapped",
     "right,left,enter,escape",
     {{1, true, RT}, {2, false, RT}, {3, true, L}},
     {{1, true, L}, {2, false, L}, {3, true, RT}}},
};

class KeyChoiceInGame : public ::testing::TestWithParam<Case> {};

TEST_P(KeyChoiceInGame, TheModelTakesTheChosenKeys) {
  const Case& c = GetParam();
  InputSources sources;
  KeyChoice keys;
  std::string why;
  // An empty text skips Read, which would refuse it, and so leaves the KeyChoice at its defaults.
  ASSERT_TRUE(c.keys.empty() || keys.Read(c.keys, why)) << why;
  sources.Choose(keys);
  HeadlessGame* running = nullptr;
  int32_t doneFrame = 0;
  auto onPump = [&](Keyboard& keyboard) {
    // The presses are applied at the first call in each frame. Start-up is passed over, and
    // doneFrame can begin at 0 because the rows' frames count from 1.
    if (!running || running->frame() == doneFrame) return;
    doneFrame = running->frame();
    for (const Press& p : c.presses) {
      if (p.frame != doneFrame) continue;
      if (p.down)
        sources.KeyDown(keyboard, p.key);
      else
        sources.KeyUp(keyboard, p.key);
    }
  };
  HeadlessGame game({}, CanvasKind::kDark, {}, onPump);
  std::vector<Taken> taken;
  game.window.RecordKeys([&](const KeyEvent& e) {
    // Whatever is not a key-down counts as a key-up here, which holds as long as the rows send no
    // repeats.
    taken.push_back({e.frame, e.kind == EventKind::kDown, e.code});
  });
  // Without this the callback would return early in every frame and no press would reach the game.
  running = &game;
  // Long enough for the table, whose last press is in frame 6.
  game.Run(8);
  EXPECT_EQ(taken, c.taken);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyChoiceInGame, ::testing::ValuesIn(kCases), tables::RowName());

// J held moves the bat left from its start as the arrow does.
TEST(KeyChoiceInGame, JHeldMovesTheBatLeft) {
  InputSources sources;
  KeyChoice keys;
  std::string why;
  // The names are given in capitals here and in small letters in the table; both must read as the
  // same keys.
  ASSERT_TRUE(keys.Read("J,L,K,Q", why)) << why;
  sources.Choose(keys);
  HeadlessGame* running = nullptr;
  auto onPump = [&](Keyboard& keyboard) {
    if (running && running->frame() == 1) sources.KeyDown(keyboard, 'J');
  };
  HeadlessGame game({}, CanvasKind::kDark, {}, onPump);
  running = &game;
  game.Run(5);
  // J goes down before frame 1's bat query and is never let go, so five moves of 7 take the bat
  // from 345 to 310.
  EXPECT_EQ(game.game.bat.x, 345.0f - 7.0f * 5);
}

TEST(KeyNames, NameTheKeysByTheUsLayout) {
  // Code 0 means that the name is no key. A lone f is the letter, f1 to f12 are function keys, and
  // f01 and f13 are neither. Blanks are not trimmed at this level, so " a" fails here although a
  // choice may have blanks around its names.
  const std::vector<std::pair<std::string, int32_t>> names = {
      {"a", 'A'},         {"Z", 'Z'},      {"0", '0'},     {"9", '9'},   {"left", 37},
      {"RIGHT", 39},      {"space", 32},   {"enter", 13},  {"esc", 27},  {"escape", 27},
      {"f1", 112},        {"f12", 123},    {"kp0", 96},    {"kp9", 105}, {"comma", 188},
      {"semicolon", 186}, {"lshift", 160}, {"rctrl", 163}, {"f13", 0},   {"f01", 0},
      {"f", 'F'},         {"kp10", 0},     {"ab", 0},      {"", 0},      {"é", 0},
      {" a", 0},          {"win", 0},
  };
  for (const auto& [name, code] : names) EXPECT_EQ(KeyCodeOfName(name), code) << "'" << name << "'";
}

struct Refusal {
  std::string name;
  std::string keys;
  std::string why;
};
void PrintTo(const Refusal& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// The reason quotes the name as typed but without outer blanks, so a blank name shows as ''. Keys
// are compared by code, not by spelling: esc and escape are both 27, and the second is reported as
// the repeat. A control character is quoted as a readable escape.
const std::vector<Refusal> kRefusals = {
    {"three names", "j,l,k",
     "takes four key names, LEFT,RIGHT,LAUNCH,END (j,l,k,q, say), not 'j,l,k'"},
    {"five names", "j,l,k,q,x",
     "takes four key names, LEFT,RIGHT,LAUNCH,END (j,l,k,q, say), not 'j,l,k,q,x'"},
    {"nothing", "", "takes four key names, LEFT,RIGHT,LAUNCH,END (j,l,k,q, say), not ''"},
    {"an empty name", "j,,k,q", "names no key the game knows: ''"},
    {"a blank name", "j, ,k,q", "names no key the game knows: ''"},
    {"a name with a blank inside", "j,l,k,page up", "names no key the game knows: 'page up'"},
    {"an unknown name", "j,l,kk,q", "names no key the game knows: 'kk'"},
    {"a key twice", "j,l,j,q", "gives the key 'j' twice"},
    {"one key by two names", "esc,l,k,escape", "gives the key 'escape' twice"},
    {"one key by its two cases", "j,J,k,q", "gives the key 'J' twice"},
    {"F11", "j,l,f11,q", "cannot take 'f11': F11 is kept for full screen"},
    {"Alt", "j,l,k,alt",
     "cannot take 'alt': Alt is kept for Alt+Enter, Alt+F4 and the window menu"},
    {"a control character", "j,l,k,\x1b", "names no key the game knows: '\\x1b'"},
};

class KeyChoiceRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(KeyChoiceRefusals, SayWhyAndKeepTheChoice) {
  const Refusal& r = GetParam();
  KeyChoice keys;
  std::string why;
  // Several rows fail only at a later name, as j,l,kk,q does after two good ones, so Read must not
  // store the keys one by one as it goes.
  EXPECT_FALSE(keys.Read(r.keys, why));
  EXPECT_EQ(why, r.why);
  // The choice is as it was: the defaults.
  EXPECT_EQ(keys.GameKey('A'), L);
  // Under a choice such as j,l,k,q Space would no longer play Enter, so this shows that the launch
  // key is still the default too.
  EXPECT_EQ(keys.GameKey(kSpace), E);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyChoiceRefusals, ::testing::ValuesIn(kRefusals),
                         tables::RowName());

}  // namespace
