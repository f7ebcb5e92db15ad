// Game states the benchmarks start from, set up on a running replay between two frames.
#pragma once
#include "tools/replay.h"

namespace benchgames {

// Replaces the wall with the whole wall of `level`. From level 9 on the wall can never be cleared
// (its lowest rows lie out of the ball's reach), so its frames stay the heaviest the game has.
inline void StartAtLevel(Replay& replay, int32_t level) {
  Game& g = replay.game;
  g.bricks = BrickList{};
  g.level = level;
  BuildWall(g.bricks, level, g.tints);
}

}  // namespace benchgames
