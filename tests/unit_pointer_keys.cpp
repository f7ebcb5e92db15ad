// The pointer's steering: the keys it holds by where it is against the bat's middle, and a finger
// held in the game bringing the bat under it and keeping it there, on the virtual platform.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/input/pointer_keys.h"
#include "objects/keys.h"
#include "tests/table.h"
#include "tools/headless_game.h"

namespace {

struct Case {
  std::string name;
  float pointerX;
  float batMiddle;
  bool left;
  bool right;
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

const std::vector<Case> kCases = {
    {"under the middle", 400.0f, 400.0f, false, false},
    {"half a step right is near enough", 403.5f, 400.0f, false, false},
    {"half a step left is near enough", 396.5f, 400.0f, false, false},
    {"more than half a step right", 403.6f, 400.0f, false, true},
    {"more than half a step left", 396.4f, 400.0f, true, false},
    {"far left", 0.0f, 745.0f, true, false},
    {"far right", 800.0f, 55.0f, false, true},
};

class PointerSteering : public ::testing::TestWithParam<Case> {};

TEST_P(PointerSteering, KeysHeld) {
  const Case& c = GetParam();
  const KeySet keys = SteeringKeys(c.pointerX, c.batMiddle);
  EXPECT_EQ(keys[kKeyLeft], c.left);
  EXPECT_EQ(keys[kKeyRight], c.right);
  EXPECT_EQ(keys.count(), static_cast<size_t>(c.left) + static_cast<size_t>(c.right));
}

INSTANTIATE_TEST_SUITE_P(Table, PointerSteering, ::testing::ValuesIn(kCases), tables::RowName());

// A finger held at x, from the bat's start (middle 400): within 60 frames the middle is under it to
// half a step, and there it stays, without hunting to and fro.
TEST(PointerSteering, BatComesUnderTheFingerAndStays) {
  for (float finger : {600.0f, 100.0f, 402.0f, 790.0f}) {
    InputSources sources;
    HeadlessGame* running = nullptr;
    auto onPump = [&](Keyboard& keyboard) {
      if (!running) return;
      const float middle = running->game.bat.x + static_cast<float>(TBat::kWidth) / 2.0f;
      sources.Report(keyboard, 1, SteeringKeys(finger, middle));
    };
    HeadlessGame game({}, CanvasKind::kDark, {}, onPump);
    running = &game;
    game.Run(60);
    // The bat's middle runs from 55 to 745; a finger beyond that is met at the edge.
    const float reachable = std::fmin(std::fmax(finger, 55.0f), 745.0f);
    const float settled = game.game.bat.x;
    EXPECT_LE(std::fabs(settled + 55.0f - reachable), 3.5f) << "finger at " << finger;
    game.Run(120);
    EXPECT_EQ(game.game.bat.x, settled) << "finger at " << finger;
  }
}

}  // namespace
