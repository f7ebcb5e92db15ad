// The game's four small drawing helpers on top of the drawing layer.
#pragma once
#include <cstdint>

#include "draw/draw.h"

void Color(Canvas& c, int32_t r, int32_t g, int32_t b);
void Alpha(Canvas& c, float a);
// The game's line: both end pixels drawn.
void Line(Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// White, opaque, untransformed, alpha blending: what every stage of a frame starts from.
void ResetDrawState(Canvas& c);
