// A game controller read as the keys it holds: the d-pad's left and right and the left stick hold
// Left and Right, the bottom face button (A) and Start press Enter, Back presses Escape; every
// other button does nothing. Pure: each platform turns its own reading into a PadReading.
#pragma once
#include <cstdint>

#include "app/input/input_sources.h"

// What the game reads of a controller.
struct PadReading {
  bool south = false;  // the bottom face button: A on most pads, the cross on some
  bool start = false;
  bool back = false;  // Back, Select or View
  bool left = false;  // the d-pad's
  bool right = false;
  float stickX = 0.0f;  // the left stick across: -1 full left, 0 centred, 1 full right
};

// A stick's axis as the 16 bits SDL, XInput and the page give it (-32768..32767) in PadReading's
// terms, -1..1: the far left is one step further than the far right; both are full travel.
float StickTravel(int32_t axis);

// One controller's keys, reading after reading. The stick holds its side once past half its travel
// and lets go only below 40 %, so a stick resting at the edge does not flutter; below that it never
// holds anything, however far a worn stick drifts from the centre short of it.
class PadKeys {
 public:
  static constexpr float kHoldPast = 0.5f;
  static constexpr float kLetGoBelow = 0.4f;

  KeySet Keys(const PadReading& reading);

 private:
  int side_ = 0;  // the side the stick holds: -1 left, 0 neither, 1 right
};
