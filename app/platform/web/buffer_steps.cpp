// The canvas's buffers for a shown size, sharpest first; see buffer_steps.h.
#include "app/platform/web/buffer_steps.h"

#include <algorithm>

#include "draw/shown_size.h"

std::vector<CanvasBuffer> BufferSteps(int32_t frameWidth, int32_t frameHeight, double shownWidth,
                                      double shownHeight) {
  // The larger ratio counts, so neither axis falls short: 640 x 480 shown at 1280 x 1200 gives
  // 2.5, and k starts at 3.
  const double scale = std::max(shownWidth / frameWidth, shownHeight / frameHeight);
  std::vector<CanvasBuffer> steps;
  for (int32_t k = ShowAt(frameWidth, frameHeight, scale).blocks; k >= 1; --k)
    steps.push_back({k, frameWidth * k, frameHeight * k});
  return steps;
}

CanvasBuffer WithinBudget(const std::vector<CanvasBuffer>& steps, int64_t budget) {
  // Needs the sharpest-first order, as the first fit wins.
  for (const CanvasBuffer& step : steps)
    if (step.pixels() <= budget) return step;
  // Reached when even the last exceeds `budget`; `steps` must not be empty.
  return steps.back();
}
