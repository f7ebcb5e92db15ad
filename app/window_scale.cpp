// The window's scale and its client area's corner: see window_scale.h. Knows no platform.
#include "app/window_scale.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole numbers from 0.5 up round up, as a player reads "150 %" as twice the size. NaN, zero and
// negative scales (a missing or broken setting) are 1.
int32_t RoundedScale(double scale) {
  if (!(scale >= 1.0)) return 1;
  return static_cast<int32_t>(std::floor(std::min(scale, static_cast<double>(kLargestDisplayScale)) + 0.5));
}

bool Fits(const ScaleQuestion& q, int32_t k) {
  const int64_t outerWidth = static_cast<int64_t>(q.width) * k + q.frame.left + q.frame.right;
  const int64_t outerHeight = static_cast<int64_t>(q.height) * k + q.frame.top + q.frame.bottom;
  return outerWidth <= q.workWidth && outerHeight <= q.workHeight;
}

}  // namespace

int32_t ChooseScale(const ScaleQuestion& question) {
  int32_t k = question.wanted >= 1 ? question.wanted : RoundedScale(question.displayScale);
  while (k > 1 && !Fits(question, k)) --k;
  return k;
}

ClientCorner CornerAtScale(int32_t left, int32_t top, int32_t scale, const FrameInsets& frame) {
  return {std::max(left * scale, frame.left), std::max(top * scale, frame.top)};
}
