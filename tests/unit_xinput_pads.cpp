// XInput's slots read into the keyboard model: states of the four slots, one reading after another,
// and the events the model takes; and when a slot is due for a reading. XInput's states are plain
// values here, so the Windows cases run anywhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/platform/win32/xinput_pads.h"
#include "tests/table.h"

namespace {

using namespace xinput_buttons;

struct Reading {
  uint32_t ms;
  int slot;
  XInputSlotState state;
};

struct Case {
  std::string name;
  std::vector<Reading> readings;
  std::vector<std::string> events;  // as the model takes them: "down 39", "up 39"
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

XInputSlotState Pad(uint16_t buttons, int16_t thumbLX = 0) {
  return XInputSlotState{true, buttons, thumbLX};
}
const XInputSlotState kEmpty{};

const std::vector<Case> kCases = {
    {"the d-pad holds Left and Right",
     {{0, 0, Pad(kDpadRight)}, {16, 0, Pad(kDpadLeft)}, {33, 0, Pad(0)}},
     {"down 39", "down 37", "up 39", "up 37"}},
    {"the stick holds past half and lets go below 40 percent",
     {{0, 0, Pad(0, 16383)},
      {16, 0, Pad(0, 16500)},
      {33, 0, Pad(0, 13500)},
      {50, 0, Pad(0, 13000)}},
     {"down 39", "up 39"}},
    {"the stick at 18 percent does nothing", {{0, 0, Pad(0, 5898)}, {16, 0, Pad(0, -5898)}}, {}},
    {"the far left of the stick",
     {{0, 0, Pad(0, -32768)}, {16, 0, Pad(0, -13000)}},
     {"down 37", "up 37"}},
    {"A and Start press Enter once, Back Escape",
     {{0, 0, Pad(kA)}, {16, 0, Pad(kA | kStart)}, {33, 0, Pad(kBack)}},
     {"down 13", "up 13", "down 27"}},
    {"the other buttons do nothing",
     {{0, 0, Pad(0x8000 | 0x4000 | 0x2000 | 0x0001 | 0x0002 | 0x0100)}},
     {}},
    {"unplugged with Right and A held lets both go",
     {{0, 1, Pad(kDpadRight | kA)}, {16, 1, kEmpty}},
     {"down 13", "down 39", "up 13", "up 39"}},
    {"an empty slot says nothing", {{0, 3, kEmpty}, {2000, 3, kEmpty}}, {}},
    {"two pads hold Right: down at the first, up at the last",
     {{0, 0, Pad(kDpadRight)}, {0, 2, Pad(0, 20000)}, {16, 0, Pad(0)}, {33, 2, kEmpty}},
     {"down 39", "up 39"}},
    {"plugged in again, it plays anew",
     {{0, 0, Pad(kDpadLeft)}, {16, 0, kEmpty}, {2016, 0, Pad(kDpadLeft)}},
     {"down 37", "up 37", "down 37"}},
};

class XInputTable : public ::testing::TestWithParam<Case> {};

TEST_P(XInputTable, ModelEvents) {
  const Case& c = GetParam();
  Keyboard keyboard;
  std::vector<std::string> events;
  keyboard.SetListener([&](EventKind kind, int32_t code) {
    events.push_back((kind == EventKind::kDown ? "down "
                      : kind == EventKind::kUp ? "up "
                                               : "other ") +
                     std::to_string(code));
  });
  InputSources sources;
  XInputPads pads;
  for (const Reading& r : c.readings) {
    ASSERT_TRUE(pads.Due(r.slot, r.ms)) << "slot " << r.slot << " at " << r.ms << " ms";
    pads.Take(r.slot, r.state, r.ms, sources, keyboard);
  }
  EXPECT_EQ(events, c.events);
}

INSTANTIATE_TEST_SUITE_P(Table, XInputTable, ::testing::ValuesIn(kCases), tables::RowName());

// A connected slot is read every frame; an empty one once in two seconds, across the clock's wrap
// too.
TEST(XInputPads, EmptySlotsWaitTwoSeconds) {
  Keyboard keyboard;
  InputSources sources;
  XInputPads pads;
  const uint32_t start = 0xFFFFFC00u;  // 1024 ms before the clock wraps
  for (int slot = 0; slot < XInputPads::kSlots; ++slot)
    EXPECT_TRUE(pads.Due(slot, start)) << "never read: " << slot;
  pads.Take(0, Pad(0), start, sources, keyboard);
  pads.Take(1, kEmpty, start, sources, keyboard);
  EXPECT_TRUE(pads.Due(0, start + 16));
  EXPECT_FALSE(pads.Due(1, start + 16));
  EXPECT_FALSE(pads.Due(1, start + 1999));
  EXPECT_TRUE(pads.Due(1, start + 2000));
  // Unplugged: from then on read as an empty slot.
  pads.Take(0, kEmpty, start + 16, sources, keyboard);
  EXPECT_FALSE(pads.Due(0, start + 32));
  EXPECT_TRUE(pads.Due(0, start + 2016));
}

// One reading after another with slot 1 connected and the others empty: the due slots of each
// ('1' due, '.' not), slot 0 first. An empty slot is read once in two seconds, and never two in
// the same reading, each in turn: at the start, and again once the gaps have lined up.
TEST(XInputPads, EmptySlotsReadOneAReadingInTurn) {
  struct Step {
    uint32_t ms;
    const char* due;
  };
  const Step steps[] = {
      {0, "1..."},
      {16, ".1.."},
      {33, ".11."},
      {50, ".1.1"},
      {66, ".1.."},
      {1999, ".1.."},
      {2000, "11.."},
      {2016, ".1.."},
      {2033, ".11."},
      {2050, ".1.1"},
      // A long stall (a modal loop): all three empty slots due at once, still one a reading.
      {9000, "11.."},
      {9016, ".11."},
      {9033, ".1.1"},
      {9050, ".1.."},
  };
  Keyboard keyboard;
  InputSources sources;
  XInputPads pads;
  for (const Step& step : steps) {
    const auto due = pads.DueSlots(step.ms);
    std::string shown;
    for (bool d : due) shown += d ? '1' : '.';
    EXPECT_EQ(shown, step.due) << "at " << step.ms << " ms";
    for (int slot = 0; slot < XInputPads::kSlots; ++slot) {
      if (due[slot]) pads.Take(slot, slot == 1 ? Pad(0) : kEmpty, step.ms, sources, keyboard);
    }
  }
}

// The controllers are read at the first query after a frame is shown, and where no frame is shown
// (the verdict screen only pumps the messages) once a frame's time has passed, across the wrap too.
TEST(PadCadence, ReadsOnceAFrameShownOrAtTheFramesPace) {
  struct Step {
    bool frameShown;  // a frame was shown before this query
    uint32_t ms;
    bool due;
  };
  const uint32_t t = 0xFFFFFFE0u;  // 32 ms before the clock wraps
  const Step steps[] = {
      {false, t, true},                               // nothing read yet
      {false, t + 5, false},                          // the same frame's next query
      {true, t + 6, true},                            // a frame shown: read at once, however soon
      {false, t + 21, false},                         // 15 ms without a frame
      {false, t + 22, true},                          // 16: the verdict's pump reads
      {false, t + 37, false}, {false, t + 38, true},  // across the wrap
      {true, t + 40, true},
  };
  PadCadence cadence;
  for (const Step& step : steps) {
    if (step.frameShown) cadence.FrameShown();
    EXPECT_EQ(cadence.TakeDue(step.ms), step.due) << "at t + " << step.ms - t << " ms";
  }
}

}  // namespace
