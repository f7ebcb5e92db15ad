// The canvas's buffers for a shown size, sharpest first; see buffer_steps.h.
#include "app/platform/web/buffer_steps.h"

#include <algorithm>

#include "draw/shown_size.h"

std::vector<CanvasBuffer> BufferSteps(int32_t frameWidth, int32_t frameHeight, double shownWidth, double shownHeight) {
  const double scale = std::max(shownWidth / frameWidth, shownHeight / frameHeight);
  const ShownSize shown = ShowAt(frameWidth, frameHeight, scale);
  const int32_t k = shown.blocks;
  std::vector<CanvasBuffer> steps{{frameWidth * k, frameHeight * k, static_cast<double>(k)}};
  // Below the frame's own size the game draws the frame as it is, and the browser smooths it down.
  if (shown.smoothed && scale > 1.0) steps.push_back({shown.width, shown.height, scale});
  for (int32_t j = k - 1; j >= 1; --j) steps.push_back({frameWidth * j, frameHeight * j, static_cast<double>(j)});
  return steps;
}

CanvasBuffer WithinBudget(const std::vector<CanvasBuffer>& steps, int64_t budget) {
  for (const CanvasBuffer& step : steps)
    if (step.pixels() <= budget) return step;
  return steps.back();
}
