// The pointer's steering: see pointer_keys.h.
#include "app/input/pointer_keys.h"

#include "objects/keys.h"

KeySet SteeringKeys(float pointerX, float batMiddle) {
  KeySet keys;
  // Both comparisons are strict, so a pointer exactly on the band's edge holds neither key.
  keys[kKeyLeft] = pointerX < batMiddle - kSteerDeadBand;
  keys[kKeyRight] = pointerX > batMiddle + kSteerDeadBand;
  return keys;
}
