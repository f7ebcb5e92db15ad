// The frame smoothed to its shown size on the CPU, from pixels read back: draw/shown_size.h's rule
// in integer arithmetic. A software OpenGL 1.1 (no framebuffer objects, no shaders) would need the
// frame enlarged into a texture k times its size and sampled linearly over every shown pixel; here
// only the shown pixels across a block's edge are mixed, and every other one is a copied pixel.
#pragma once
#include <cstdint>
#include <vector>

#include "draw/shown_size.h"

// Pixels of four bytes, whatever their order, in rows of `width` pixels (either end first: the rule
// is the same read from the bottom up). `frame` holds width x height of them; `shown` gets
// shown.width x shown.height, each channel within 1 of the frame enlarged shown.blocks times and
// sampled linearly at the shown pixel's centre (weights in 4096ths, one rounding at the end).
void SmoothPixels(const std::vector<uint8_t>& frame, int32_t width, int32_t height,
                  const ShownSize& shown, std::vector<uint8_t>& out);
