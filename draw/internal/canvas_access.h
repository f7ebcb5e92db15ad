// The drawing layer's own view of a Canvas's private parts (the cached sine and cosine, the
// font texture). Only draw/*.cpp include this; game code goes through draw.h alone.
#pragma once
#include <cstdint>

#include "draw/draw.h"

struct CanvasAccess {
  static uint32_t& fontTexture(Canvas& c) { return c.fontTexture_; }
  static float& sinCosRotation(Canvas& c) { return c.sinCosRotation_; }
  static float& sine(Canvas& c) { return c.sine_; }
  static float& cosine(Canvas& c) { return c.cosine_; }
};
