// A controller's readings, one after another, and the keys it holds after each: the buttons the
// game uses, the stick's threshold, its hysteresis and its dead zone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/pad_keys.h"
#include "objects/keys.h"
#include "tests/table.h"

namespace {

// Feeds hand-written pad readings to a PadKeys and compares the complete set of held keys after
// each one. The result depends on earlier readings too, so a row is a sequence whose order
// matters, and each row starts with a fresh PadKeys. A separate test checks how raw axis values
// become stick travel.
struct Reading {
  PadReading pad;
  std::vector<int32_t> keys;  // held after it
};

struct Case {
  std::string name;
  std::vector<Reading> readings;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Case.
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

PadReading Stick(float x) {
  PadReading r;
  r.stickX = x;
  return r;
}
PadReading Buttons(bool south, bool start, bool back, bool left, bool right, float x = 0.0f) {
  return PadReading{south, start, back, left, right, x};
}

constexpr int32_t L = kKeyLeft, R = kKeyRight, E = kKeyEnter, ESC = kKeyEscape;

// A stick at 0.45 has two answers: after 0.6 Right stays held, from rest nothing is. The hold
// begins past 0.5 and lasts down to 0.4 itself; 0.39 lets go.
const std::vector<Case> kCases = {
    {"centred holds nothing", {{Stick(0.0f), {}}}},
    {"past half holds Right", {{Stick(0.51f), {R}}}},
    {
        "half is not past half",
        {{Stick(0.5f), {}}},
    },
    {"full left holds Left", {{Stick(-1.0f), {L}}}},
    {"held until below 40 percent",
     {{Stick(0.6f), {R}}, {Stick(0.45f), {R}}, {Stick(0.4f), {R}}, {Stick(0.39f), {}}}},
    {"left held until above minus 40 percent",
     {{Stick(-0.7f), {L}}, {Stick(-0.41f), {L}}, {Stick(-0.39f), {}}, {Stick(-0.45f), {}}}},
    {"between 40 and 50 from rest holds nothing",
     {{Stick(0.45f), {}}, {Stick(0.49f), {}}, {Stick(0.55f), {R}}}},
    {"a drifting stick at 18 percent never moves",
     {{Stick(0.18f), {}}, {Stick(-0.18f), {}}, {Stick(0.24f), {}}}},
    {"flung across lets go and holds the other side",
     {{Stick(0.9f), {R}}, {Stick(-0.9f), {L}}, {Stick(0.0f), {}}}},
    {"the d-pad holds its sides",
     {{Buttons(false, false, false, true, false), {L}},
      {Buttons(false, false, false, false, true), {R}},
      {Buttons(false, false, false, false, false), {}}}},
    {"the d-pad keeps Right as the stick comes back",
     {{Buttons(false, false, false, false, true, 0.8f), {R}},
      {Buttons(false, false, false, false, true, 0.1f), {R}}}},
    {"A and Start press Enter, Back Escape",
     {{Buttons(true, false, false, false, false), {E}},
      {Buttons(false, true, false, false, false), {E}},
      {Buttons(false, false, true, false, false), {ESC}},
      {Buttons(true, true, true, false, false), {E, ESC}}}},
};

class PadKeysTable : public ::testing::TestWithParam<Case> {};

TEST_P(PadKeysTable, KeysAfterEachReading) {
  PadKeys pad;
  int step = 0;
  for (const Reading& r : GetParam().readings) {
    // Starts empty and gains just the listed codes, so an extra held key fails the comparison as a
    // missing one does.
    KeySet expected;
    for (int32_t code : r.keys) expected[code] = true;
    EXPECT_EQ(pad.Keys(r.pad), expected) << "reading " << step;
    ++step;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PadKeysTable, ::testing::ValuesIn(kCases), tables::RowName());

// The 16-bit axis reaches one step further left than right: both ends are full travel, and the far
// left is no further than -1.
TEST(StickTravel, BothEndsAreFullTravel) {
  const struct {
    int32_t axis;
    float travel;
  } kAxes[] = {{-32768, -1.0f}, {-32767, -1.0f}, {0, 0.0f}, {32767, 1.0f}};
  for (const auto& a : kAxes) EXPECT_EQ(StickTravel(a.axis), a.travel) << "axis " << a.axis;
  // Neighbouring axis values straddle the threshold: 16384 / 32767 is about 0.500015, 16383 /
  // 32767 about 0.499985. Dividing by 32768 would make the first exactly 0.5, which is not past
  // half.
  EXPECT_GT(StickTravel(16384), PadKeys::kHoldPast);
  EXPECT_LT(StickTravel(16383), PadKeys::kHoldPast);
}

}  // namespace
