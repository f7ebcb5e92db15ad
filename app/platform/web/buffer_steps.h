// The canvas's buffers the page can draw the game at for one shown size, sharpest first: the frame
// enlarged by the whole k for that size (the browser smooths it down), the shown size itself (the
// game smooths the frame into it: the same picture), then the frame enlarged by each smaller whole
// number down to the frame itself (the browser enlarges them: softer, far cheaper). Pure
// arithmetic; the web platform picks one by the pace (pace_watch.h) and sizes the canvas.
#pragma once
#include <cstdint>
#include <vector>

struct CanvasBuffer {
  int32_t width = 0, height = 0;  // pixels
  double scale = 1.0;             // what the game's canvas draws for (its shown scale): whole, or
                                  // the shown size's own where the game smooths the frame into it
  int64_t pixels() const { return static_cast<int64_t>(width) * height; }
  bool operator==(const CanvasBuffer&) const = default;
};

// For a `frameWidth` x `frameHeight` frame shown at `shownWidth` x `shownHeight` device pixels.
// Never empty; its last is the frame's own size, below which nothing is seen whole.
std::vector<CanvasBuffer> BufferSteps(int32_t frameWidth, int32_t frameHeight, double shownWidth, double shownHeight);

// The sharpest of `steps` no larger than `budget` pixels, or the last (the frame's own size).
CanvasBuffer WithinBudget(const std::vector<CanvasBuffer>& steps, int64_t budget);
