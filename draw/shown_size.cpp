// The picture at any size: the shown size, the whole-number enlargement before smoothing and where
// each shown pixel samples the frame. See shown_size.h.
#include "draw/shown_size.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kNearWhole = 1e-6;
}  // namespace

ShownSize ShowAt(int32_t width, int32_t height, double scale) {
  if (!(scale > 0.0) || !std::isfinite(scale)) scale = 1.0;
  const double whole = std::round(scale);
  if (whole >= 1.0 && std::abs(scale - whole) < kNearWhole) {
    const auto k = static_cast<int32_t>(whole);
    return {width * k, height * k, k, false};
  }
  const auto shownWidth = static_cast<int32_t>(std::max(1.0, std::round(width * scale)));
  const auto shownHeight = static_cast<int32_t>(std::max(1.0, std::round(height * scale)));
  return {shownWidth, shownHeight, std::max(1, static_cast<int32_t>(std::ceil(scale))), true};
}

AxisSample SampleAt(int32_t i, int32_t shown, int32_t size, int32_t blocks) {
  // Linear sampling of the enlarged frame (size * blocks long) at the centre of shown pixel i: its
  // position there, less half a pixel, is between enlarged pixels j and j + 1.
  const double at = (i + 0.5) * (static_cast<double>(size) * blocks / shown) - 0.5;
  const double j = std::floor(at);
  const double fraction = at - j;
  const auto left = static_cast<int32_t>(j);
  // Past either end the edge pixel repeats (clamped to the edge), as GL_CLAMP does.
  const int32_t first = std::clamp(left >= 0 ? left / blocks : -1, 0, size - 1);
  const int32_t second = std::clamp((left + 1) / blocks, 0, size - 1);
  if (first == second) return {first, 0.0};
  return {first, fraction};
}
