// A finger (or a pen, or the mouse with its button held) on the game as the keys it holds: Left
// while it is left of the bat's middle by more than half a step, Right while right of it by more,
// neither otherwise, so the bat runs at its own 7 pixels a frame to the finger and stops under it.
// It reads where the bat is and changes no rule. Pure.
#pragma once
#include "app/input/input_sources.h"
#include "objects/bat_ball.h"

// Half the bat's step: nearer than this, one more step would overshoot.
constexpr float kSteerDeadBand = TBat::kSpeed / 2.0f;

// `pointerX` and `batMiddle` in the game's pixels.
KeySet SteeringKeys(float pointerX, float batMiddle);
