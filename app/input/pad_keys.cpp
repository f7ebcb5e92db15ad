// A controller's buttons and stick as Left, Right, Enter and Escape, with the stick's hysteresis.
#include "app/input/pad_keys.h"

#include <algorithm>

#include "objects/keys.h"

namespace {
// The side the stick holds now, given the side it held before.
int StickSide(float x, int before) {
  if (x > PadKeys::kHoldPast) return 1;
  if (x < -PadKeys::kHoldPast) return -1;
  if (before > 0 && x >= PadKeys::kLetGoBelow) return 1;
  if (before < 0 && x <= -PadKeys::kLetGoBelow) return -1;
  return 0;
}
}  // namespace

float StickTravel(int32_t axis) {
  return std::max(-1.0f, static_cast<float>(axis) / 32767.0f);
}

KeySet PadKeys::Keys(const PadReading& reading) {
  side_ = StickSide(reading.stickX, side_);
  KeySet keys;
  keys[kKeyLeft] = reading.left || side_ < 0;
  keys[kKeyRight] = reading.right || side_ > 0;
  keys[kKeyEnter] = reading.south || reading.start;
  keys[kKeyEscape] = reading.back;
  return keys;
}
