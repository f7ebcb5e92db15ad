// Game states that tests and benchmarks start from, set up on a running game between two frames.
// Only the game's own state is touched, through its own types: no rule of play is copied here.
#pragma once
#include "app/game.h"

namespace setups {

// Only the top-left brick is left, struck in the frame just run: it fades in the next 51 frames
// and leaves in the last of them, which is when the level advances.
inline void LeaveOneFadingBrick(Game& g) {
  g.bricks = BrickList{};
  TBrick last = TBrick::Create(0, 0, g.tints);
  last.hit = 1, last.x = 40, last.y = 15;  // struck: (x, y) is its centre
  g.bricks.Append(last);
}

// The whole wall of `level` in place of the one standing. From level 9 on the wall can never be
// cleared (its lowest rows lie out of the ball's reach), so its frames stay the heaviest the game
// has.
inline void WallOfLevel(Game& g, int32_t level) {
  g.bricks = BrickList{};
  g.level = level;
  BuildWall(g.bricks, level, g.tints);
}

}  // namespace setups
