// The keyboard model against event sequences: what is held and how many presses each query sees.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/keyboard.h"
#include "tests/table.h"

namespace {

// Runs short lists of key events through a Keyboard and checks which keys it holds and how many
// presses it has counted. Apply turns each Step into one call on the model, and the table test
// then compares the final state of one key with its Case. Every row starts from a new Keyboard, so
// the order of the rows does not matter, while the order of the steps in a row does. Two more
// tests cover ReleaseAll over the whole range of codes and the listener that is told of events.
enum Op { kDown, kRepeat, kUp, kActivate, kDeactivate, kTake };

// Code and count default to 0, so a step without a key is written as {kActivate} alone.
struct Step {
  Op op;
  int32_t code = 0;
  int32_t expectTaken = 0;  // for kTake: the count the query must return
};

struct Case {
  std::string name;
  std::vector<Step> steps;
  int32_t code;  // the key checked at the end
  bool held;
  int32_t pressesLeft;  // presses not yet taken at the end
};
// GoogleTest finds this by argument-dependent lookup when it prints a row, so it must stay in the
// namespace of Case.
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

void Apply(Keyboard& kb, const Step& s) {
  switch (s.op) {
    case kDown: kb.KeyDown(s.code); break;
    case kRepeat: kb.KeyRepeat(s.code); break;
    case kUp: kb.KeyUp(s.code); break;
    case kActivate: kb.Activate(); break;
    case kDeactivate: kb.Deactivate(); break;
    // This step both checks and changes the model: taking resets the count, which is why a second
    // take right after the first must return 0.
    case kTake: EXPECT_EQ(kb.TakePresses(s.code), s.expectTaken); break;
  }
}

// A press counts only when the key was up: down, up, down, up, down gives 3, but down, down gives
// 1. Codes 1 and 255 lie inside the recorded range, 0 and 256 just outside it.
const std::vector<Case> kCases = {
    {"press counts once and holds", {{kDown, 13}}, 13, true, 1},
    {"release keeps the count", {{kDown, 13}, {kUp, 13}}, 13, false, 1},
    {"auto-repeat is not a press", {{kDown, 39}, {kRepeat, 39}, {kRepeat, 39}}, 39, true, 1},
    {"repeat alone neither holds nor counts", {{kRepeat, 37}}, 37, false, 0},
    {"down while held is not a second press", {{kDown, 37}, {kDown, 37}}, 37, true, 1},
    {"several presses in one frame",
     {{kDown, 27}, {kUp, 27}, {kDown, 27}, {kUp, 27}, {kDown, 27}},
     27,
     true,
     3},
    {"a query takes the presses and resets them",
     {{kDown, 13}, {kUp, 13}, {kTake, 13, 1}, {kTake, 13, 0}},
     13,
     false,
     0},
    {"presses after a query are counted anew",
     {{kDown, 13}, {kTake, 13, 1}, {kUp, 13}, {kDown, 13}},
     13,
     true,
     1},
    {"deactivation releases and forgets", {{kDown, 27}, {kDeactivate}}, 27, false, 0},
    {"activation releases and forgets", {{kDown, 39}, {kActivate}}, 39, false, 0},
    {"a key held across a switch repeats without moving",
     {{kDown, 39}, {kDeactivate}, {kActivate}, {kRepeat, 39}},
     39,
     false,
     0},
    {"pressed again after a switch counts",
     {{kDown, 39}, {kDeactivate}, {kActivate}, {kRepeat, 39}, {kUp, 39}, {kDown, 39}},
     39,
     true,
     1},
    {"code 0 is not recorded", {{kDown, 0}}, 0, false, 0},
    {"code 256 is not recorded", {{kDown, 256}}, 256, false, 0},
    {"negative code is not recorded", {{kDown, -1}, {kUp, -1}}, -1, false, 0},
    {"code 255 is recorded", {{kDown, 255}}, 255, true, 1},
    {"left and right shift are keys of their own", {{kDown, 160}, {kUp, 161}}, 160, true, 1},
    {"other keys do not disturb", {{kDown, 37}, {kDown, 39}, {kUp, 39}}, 37, true, 1},
};

class KeyboardSequences : public ::testing::TestWithParam<Case> {};

TEST_P(KeyboardSequences, EndState) {
  const Case& c = GetParam();
  Keyboard kb;
  for (const Step& s : c.steps) Apply(kb, s);
  EXPECT_EQ(kb.Held(c.code), c.held);
  // Taking empties the count, so this comes last. For codes such as -1 and 256 it also shows that
  // a query outside the range answers 0.
  EXPECT_EQ(kb.TakePresses(c.code), c.pressesLeft);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyboardSequences, ::testing::ValuesIn(kCases), tables::RowName());

TEST(Keyboard, ReleaseAllClearsEveryCode) {
  Keyboard kb;
  // Starts at 1 because code 0 is not recorded; the check below includes it all the same.
  for (int32_t code = 1; code < Keyboard::kCodes; ++code) kb.KeyDown(code);
  kb.ReleaseAll();
  for (int32_t code = 0; code < Keyboard::kCodes; ++code) {
    ASSERT_FALSE(kb.Held(code)) << code;
    ASSERT_EQ(kb.Presses(code), 0) << code;
  }
}

// What a recording keeps: every event the model takes, as taken, whether or not it changes the
// model; ReleaseAll, the model's start, is no event.
TEST(Keyboard, ItsListenerHearsEveryEventAsTaken) {
  Keyboard kb;
  std::vector<std::pair<EventKind, int32_t>> heard;
  kb.SetListener([&heard](EventKind kind, int32_t code) { heard.emplace_back(kind, code); });
  kb.KeyDown(39);
  kb.KeyDown(39);
  kb.KeyRepeat(39);
  kb.KeyDown(300);
  kb.Deactivate();
  kb.KeyUp(39);
  kb.Activate();
  kb.ReleaseAll();
  kb.KeyUp(-4);
  // Nine calls give eight entries, as ReleaseAll is not heard. The second press of 39 and the code
  // 300 are listed although neither adds to the model, and the activation changes carry code 0.
  const std::vector<std::pair<EventKind, int32_t>> expected = {
      {EventKind::kDown, 39},    {EventKind::kDown, 39},      {EventKind::kRepeat, 39},
      {EventKind::kDown, 300},   {EventKind::kDeactivate, 0}, {EventKind::kUp, 39},
      {EventKind::kActivate, 0}, {EventKind::kUp, -4}};
  EXPECT_EQ(heard, expected);
  EXPECT_FALSE(kb.Held(39));
}

}  // namespace
