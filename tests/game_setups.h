// Game states that several tests start from, set up on a running game between two frames.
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

}  // namespace setups
