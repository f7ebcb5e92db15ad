// Which pixels a one-pixel line covers, worked out on the CPU so every driver draws the same
// ones: GL_LINES is left to each driver's reading of the diamond rule, and they differ.
// Pure arithmetic; the caller turns the runs into quads.
#pragma once
#include <cstdint>
#include <vector>

// `length` pixels from (x, y): along x when `alongX`, else along y.
struct PixelRun {
  int32_t x, y, length;
  bool alongX;
};

// The line between two points given in pixel-centre terms (pixel (i, j) is the square from
// (i, j) to (i + 1, j + 1)): the pixels from the start point's pixel up to, but not including,
// the end point's pixel, one per step along the major axis, plus the end pixel itself when
// `endPixel`. Every pixel appears once; neighbours in a row (or column) share one run.
// Pixels more than one pixel outside a width x height drawable are left out.
std::vector<PixelRun> RasteriseLine(float x0, float y0, float x1, float y1, bool endPixel,
                                    int32_t width, int32_t height);
