// The virtual platform's key events: delivered in frame and query order whatever the order they
// are given in, those of one frame and query in the order given; added while the game runs.
#include <gtest/gtest.h>

#include <vector>

#include "objects/keys.h"
#include "tests/table.h"
#include "tools/headless_game.h"

namespace {

constexpr int32_t kStart = 345, kStep = 7;

struct Case {
  const char* name;
  std::vector<KeyEvent> events;
  int32_t heldFrames;  // frames in which Right was seen held, up to frame 10
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

const std::vector<Case> kCases = {
    // Right held in frames 2, 4 and 5.
    {"in order",
     {{2, 1, EventKind::kDown, kKeyRight},
      {3, 1, EventKind::kUp, kKeyRight},
      {4, 1, EventKind::kDown, kKeyRight},
      {6, 1, EventKind::kUp, kKeyRight}},
     3},
    {"reversed",
     {{6, 1, EventKind::kUp, kKeyRight},
      {4, 1, EventKind::kDown, kKeyRight},
      {3, 1, EventKind::kUp, kKeyRight},
      {2, 1, EventKind::kDown, kKeyRight}},
     3},
    // Up then down before the same query leaves the key held; down then up does not.
    {"same turn, up first",
     {{8, 1, EventKind::kUp, kKeyRight},
      {8, 1, EventKind::kDown, kKeyRight},
      {2, 1, EventKind::kDown, kKeyRight},
      {3, 1, EventKind::kUp, kKeyRight},
      {9, 1, EventKind::kUp, kKeyRight}},
     2},
    {"same turn, down first",
     {{8, 1, EventKind::kDown, kKeyRight},
      {8, 1, EventKind::kUp, kKeyRight},
      {2, 1, EventKind::kDown, kKeyRight},
      {3, 1, EventKind::kUp, kKeyRight}},
     1},
    // An event before a later query of an earlier frame waits for that query.
    {"later query",
     {{5, 2, EventKind::kUp, kKeyRight},
      {5, 1, EventKind::kDown, kKeyRight},
      {6, 1, EventKind::kUp, kKeyRight}},
     1},
};

class VirtualPlatform : public ::testing::TestWithParam<Case> {};

TEST_P(VirtualPlatform, DeliversEventsInFrameOrderWhateverTheirOrderGiven) {
  const Case& c = GetParam();
  HeadlessGame replay(c.events);
  replay.Run(10);
  EXPECT_EQ(replay.game.bat.x, static_cast<float>(kStart + kStep * c.heldFrames));
}

INSTANTIATE_TEST_SUITE_P(Table, VirtualPlatform, ::testing::ValuesIn(kCases), tables::RowName());

}  // namespace
