// A finger (or a pen, or the mouse with its button held) on the game as the keys it holds: Left
// while it is left of the bat's middle by more than half a step, Right while right of it by more,
// neither otherwise, so the bat runs at its own 7 pixels a frame to the finger and stops under it.
// It reads where the bat is and changes no rule. Pure.
#pragma once
#include "app/input_sources.h"

// Half the bat's step of 7 pixels a frame: nearer than this, one more step would overshoot.
constexpr float kSteerDeadBand = 3.5f;

// `pointerX` and `batMiddle` in the game's pixels.
KeySet SteeringKeys(float pointerX, float batMiddle);
