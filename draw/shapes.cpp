// The untextured shapes: rectangles, ovals and lines, each in the colour, alpha, blend mode and
// transform current at the call. Vertices are worked out here in 32-bit floats; GL only fills.
#include <array>
#include <cmath>
#include <vector>

#include "draw/draw.h"
#include "draw/internal/gpu.h"
#include "draw/internal/line_raster.h"
#include "draw/internal/transform.h"

namespace {

// Enough for any oval that fits a screen many times over, and keeps the count of a huge or
// non-finite box from overflowing.
constexpr float kMostOvalSides = 65536.0f;

}  // namespace

void FillRect(Canvas& c, float x, float y, float w, float h) {
  if (!c.live()) return;
  const std::array<ScreenPoint, 4> corners = {
      PlaceOnScreen(c.state, x, y, 0.0f, 0.0f), PlaceOnScreen(c.state, x, y, w, 0.0f),
      PlaceOnScreen(c.state, x, y, w, h), PlaceOnScreen(c.state, x, y, 0.0f, h)};
  gpu::Prepare(gpu::UntexturedMode(c));
  gpu::DrawQuads(corners);
}

int32_t OvalSides(float w, float h) {
  const float sum = std::fabs(w * 0.5f) + std::fabs(h * 0.5f);
  int32_t sides = 12;
  if (sum >= kMostOvalSides) {
    sides = static_cast<int32_t>(kMostOvalSides);
  } else if (sum > 12.0f) {
    sides = static_cast<int32_t>(sum);  // truncated, as every float-to-integer step of the game
  }
  return sides - sides % 4;
}

void FillOval(Canvas& c, float x, float y, float w, float h) {
  if (!c.live()) return;
  const float rx = w * 0.5f;
  const float ry = h * 0.5f;
  const int32_t sides = OvalSides(w, h);
  std::vector<ScreenPoint> corners;
  corners.reserve(static_cast<size_t>(sides));
  for (int32_t k = 0; k < sides; ++k) {
    const float theta = static_cast<float>(static_cast<double>(k) * 360.0 / sides);
    const double radians = DegreesToRadians(theta);
    const float cosine = static_cast<float>(std::cos(radians));
    const float sine = static_cast<float>(std::sin(radians));
    corners.push_back(PlaceOnScreen(c.state, x, y, rx + cosine * rx, ry - sine * ry));
  }
  gpu::Prepare(gpu::UntexturedMode(c));
  gpu::DrawPolygon(corners);
}

void StrokeLine(Canvas& c, float x1, float y1, float x2, float y2, int32_t lastPixel) {
  if (!c.live()) return;
  // End points onto pixel centres: a line from (0, 0) runs through the middle of pixel (0, 0).
  const ScreenPoint start{x1 + 0.5f, y1 + 0.5f};
  const ScreenPoint end = PlaceOnScreen(c.state, x1, y1, x2 - x1, y2 - y1);
  const std::vector<PixelRun> runs = RasteriseLine(start.x, start.y, end.x + 0.5f, end.y + 0.5f,
                                                   lastPixel != 0, c.width(), c.height());
  if (runs.empty()) return;
  // Each run is a quad whose edges lie on pixel borders, so no driver can disagree about the
  // pixels it covers and none is blended twice.
  std::vector<ScreenPoint> corners;
  corners.reserve(runs.size() * 4);
  for (const PixelRun& run : runs) {
    const float left = static_cast<float>(run.x);
    const float top = static_cast<float>(run.y);
    const float right = left + static_cast<float>(run.alongX ? run.length : 1);
    const float bottom = top + static_cast<float>(run.alongX ? 1 : run.length);
    corners.insert(corners.end(), {{left, top}, {right, top}, {right, bottom}, {left, bottom}});
  }
  gpu::Prepare(gpu::UntexturedMode(c));
  gpu::DrawQuads(corners);
}
