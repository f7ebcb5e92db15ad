// The game's helpers, thin on purpose: they pass their arguments to the drawing layer unchanged,
// and the layer clamps when it draws.
#include "draw/helpers.h"

void Color(Canvas& c, int32_t r, int32_t g, int32_t b) {
  SetColor(c, r, g, b);
}

void Alpha(Canvas& c, float a) {
  SetAlpha(c, a);
}

void Line(Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  StrokeLine(c, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
             static_cast<float>(y2), 1);
}

void ResetDrawState(Canvas& c) {
  SetDrawRotation(c, 0.0f);
  Alpha(c, 1.0f);
  SetDrawScale(c, 1.0f, 1.0f);
  Color(c, 255, 255, 255);
  SetBlendMode(c, BlendAlpha);
}
