// Where a point of a shape's own space lands on the screen under the current transform, and the
// degree-to-radian step every angle of the layer goes through. Pure arithmetic, no GL.
#pragma once
#include "draw/draw.h"

struct ScreenPoint {
  float x, y;
};

// Own-space (u, v) drawn at (x, y): every product and sum rounded to a 32-bit float, in the
// order written, so every driver gets the very same vertex.
inline ScreenPoint PlaceOnScreen(const DrawState& s, float x, float y, float u, float v) {
  return {x + u * s.ix + v * s.iy, y + u * s.jx + v * s.jy};
}

inline double DegreesToRadians(float degrees) {
  constexpr double kPi = 3.14159265358979323846;
  return static_cast<double>(degrees) * kPi / 180.0;
}
