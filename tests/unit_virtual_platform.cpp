// The virtual platform's key events: delivered in frame and query order whatever the order they
// are given in, those of one frame and query in the order given; added while the game runs.
#include <gtest/gtest.h>

#include <vector>

#include "objects/keys.h"
#include "tools/replay.h"

namespace {

TEST(VirtualPlatform, DeliversEventsInFrameOrderWhateverTheirOrderGiven) {
  constexpr int32_t kStart = 345, kStep = 7;
  struct Case { const char* name; std::vector<KeyEvent> events; int32_t heldFrames; };
  const Case cases[] = {
      // Right held in frames 2, 4 and 5.
      {"in order", {{2, 1, EventKind::kDown, kKeyRight}, {3, 1, EventKind::kUp, kKeyRight},
                    {4, 1, EventKind::kDown, kKeyRight}, {6, 1, EventKind::kUp, kKeyRight}}, 3},
      {"reversed", {{6, 1, EventKind::kUp, kKeyRight}, {4, 1, EventKind::kDown, kKeyRight},
                    {3, 1, EventKind::kUp, kKeyRight}, {2, 1, EventKind::kDown, kKeyRight}}, 3},
      // Up then down before the same query leaves the key held; down then up does not.
      {"same turn, up first", {{8, 1, EventKind::kUp, kKeyRight}, {8, 1, EventKind::kDown, kKeyRight},
                               {2, 1, EventKind::kDown, kKeyRight}, {3, 1, EventKind::kUp, kKeyRight},
                               {9, 1, EventKind::kUp, kKeyRight}}, 2},
      {"same turn, down first", {{8, 1, EventKind::kDown, kKeyRight}, {8, 1, EventKind::kUp, kKeyRight},
                                 {2, 1, EventKind::kDown, kKeyRight}, {3, 1, EventKind::kUp, kKeyRight}}, 1},
      // An event before a later query of an earlier frame waits for that query.
      {"later query", {{5, 2, EventKind::kUp, kKeyRight}, {5, 1, EventKind::kDown, kKeyRight},
                       {6, 1, EventKind::kUp, kKeyRight}}, 1},
  };
  for (const Case& c : cases) {
    Replay replay(c.events);
    replay.Run(10);
    EXPECT_EQ(replay.game.bat.x, static_cast<float>(kStart + kStep * c.heldFrames)) << c.name;
  }
}

// Events added while the game runs (the autopilot's) arrive at their turn; one for a turn already
// come, or earlier than the last added, is refused and changes nothing.
TEST(VirtualPlatform, TakesEventsAddedWhileTheGameRuns) {
  Replay replay({});
  replay.Run(3);
  EXPECT_FALSE(virtual_platform::AddEvent({3, 4, EventKind::kDown, kKeyRight})) << "frame 3 has run";
  EXPECT_TRUE(virtual_platform::AddEvent({4, 1, EventKind::kDown, kKeyRight}));
  EXPECT_TRUE(virtual_platform::AddEvent({6, 1, EventKind::kUp, kKeyRight}));
  EXPECT_FALSE(virtual_platform::AddEvent({5, 1, EventKind::kUp, kKeyRight})) << "earlier than the last added";
  replay.Run(10);
  EXPECT_EQ(replay.game.bat.x, 345.0f + 7.0f * 2.0f);  // held in frames 4 and 5
}

}  // namespace
