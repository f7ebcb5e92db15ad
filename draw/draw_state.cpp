// The current drawing state: colour, alpha, blend mode, rotation, scale and the transform made
// from the last two. Stores values as passed (clamping is the drawing's business) and makes no
// GL call, so a dark canvas costs only these few stores.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "draw/internal/canvas_access.h"
#include "draw/draw.h"
#include "draw/internal/transform.h"

namespace {

// The float's bits. memcpy rather than std::bit_cast: the browser build's C++ library lacks it.
uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void UpdateTransform(Canvas& c) {
  const float s = CanvasAccess::sine(c);
  const float co = CanvasAccess::cosine(c);
  c.state.ix = co * c.state.scaleX;
  c.state.iy = -s * c.state.scaleY;
  c.state.jx = s * c.state.scaleX;
  c.state.jy = co * c.state.scaleY;
}

}  // namespace

void SetColor(Canvas& c, int32_t r, int32_t g, int32_t b) {
  c.state.red = r;
  c.state.green = g;
  c.state.blue = b;
}

void SetAlpha(Canvas& c, float a) {
  c.state.alpha = a;
}

void SetBlendMode(Canvas& c, int32_t mode) {
  c.state.blendMode = mode;
}

void SetDrawRotation(Canvas& c, float degrees) {
  c.state.rotation = degrees;
  // Compared bit for bit: -0 and +0 give sines of different sign, and NaN never equals itself.
  if (Bits(degrees) != Bits(CanvasAccess::sinCosRotation(c))) {
    const double radians = DegreesToRadians(degrees);
    CanvasAccess::sine(c) = static_cast<float>(std::sin(radians));
    CanvasAccess::cosine(c) = static_cast<float>(std::cos(radians));
    CanvasAccess::sinCosRotation(c) = degrees;
  }
  UpdateTransform(c);
}

void SetDrawScale(Canvas& c, float sx, float sy) {
  c.state.scaleX = sx;
  c.state.scaleY = sy;
  UpdateTransform(c);
}

uint8_t AlphaByte(float a) {
  // NaN fails both comparisons and draws as 0, like any other alpha that is not above 0.
  if (!(a > 0.0f)) return 0;
  if (a >= 1.0f) return 255;
  return static_cast<uint8_t>(static_cast<double>(a) * 255.0);
}
