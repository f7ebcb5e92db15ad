// The line rasteriser: a DDA along the major axis, the minor coordinate taken where the line
// crosses the middle of each major step, worked out in double from the float end points.
// Knows nothing of GL or of the DrawState.
#include "draw/internal/line_raster.h"

#include <algorithm>
#include <cmath>

namespace {

// Far enough outside any drawable to be clipped, small enough for int32_t.
constexpr double kCoordinateLimit = 1 << 30;

int32_t PixelIndex(double coordinate) {
  return static_cast<int32_t>(
      std::clamp(std::floor(coordinate), -kCoordinateLimit, kCoordinateLimit));
}

// Adds one pixel given as (major, minor), joining it to the last run when it extends it.
void AddPixel(std::vector<PixelRun>& runs, bool xMajor, int32_t major, int32_t minor) {
  const int32_t x = xMajor ? major : minor;
  const int32_t y = xMajor ? minor : major;
  if (!runs.empty()) {
    PixelRun& last = runs.back();
    if (last.alongX == xMajor) {
      const int32_t lastMinor = xMajor ? last.y : last.x;
      const int32_t first = xMajor ? last.x : last.y;
      if (lastMinor == minor && major == first + last.length) {
        ++last.length;
        return;
      }
      if (lastMinor == minor && major == first - 1) {
        last.x = x;
        last.y = y;
        ++last.length;
        return;
      }
    }
  }
  runs.push_back({x, y, 1, xMajor});
}

}  // namespace

std::vector<PixelRun> RasteriseLine(float x0, float y0, float x1, float y1, bool endPixel,
                                    int32_t width, int32_t height) {
  std::vector<PixelRun> runs;
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return runs;
  const double dx = static_cast<double>(x1) - x0;
  const double dy = static_cast<double>(y1) - y0;
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const double majorStart = xMajor ? x0 : y0;
  const double minorStart = xMajor ? y0 : x0;
  const double majorDelta = xMajor ? dx : dy;
  const double minorDelta = xMajor ? dy : dx;
  const int32_t majorSize = xMajor ? width : height;
  const int32_t minorSize = xMajor ? height : width;

  const int32_t first = PixelIndex(majorStart);
  const int32_t end = PixelIndex(xMajor ? x1 : y1);
  // Only the steps that can touch the drawable are walked, so a huge line costs no more than
  // a short one.
  const int32_t step = end > first ? 1 : -1;
  const int32_t from = step > 0 ? std::max(first, -1) : std::min(first, majorSize);
  const int32_t to = step > 0 ? std::min(end - 1, majorSize) : std::max(end + 1, -1);
  for (int32_t major = from; first != end && (major - to) * step <= 0; major += step) {
    // The start pixel is the one the start point lies in; after it, the pixel the line
    // crosses at the middle of each step (product before quotient, so a crossing exactly
    // halfway between two pixels always falls the same way).
    const int32_t minor =
        major == first
            ? PixelIndex(minorStart)
            : PixelIndex(minorStart + ((major + 0.5 - majorStart) * minorDelta) / majorDelta);
    if (minor >= -1 && minor <= minorSize) AddPixel(runs, xMajor, major, minor);
  }
  if (endPixel) {
    const int32_t ex = PixelIndex(x1);
    const int32_t ey = PixelIndex(y1);
    if (ex >= -1 && ex <= width && ey >= -1 && ey <= height)
      AddPixel(runs, xMajor, xMajor ? ex : ey, xMajor ? ey : ex);
  }
  return runs;
}
