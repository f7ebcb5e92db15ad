// The canvas's buffers the page can draw the game at for one shown size, sharpest first: the frame
// enlarged by the whole k for that size (the browser smooths it down, or shows it as it is where
// the size is a whole multiple), then by each smaller whole number down to the frame itself (the
// browser enlarges those: softer, and far cheaper where the browser draws in software). Pure
// arithmetic; the web platform picks one by the pace (pace_watch.h) and sizes the canvas.
#pragma once
#include <cstdint>
#include <vector>

struct CanvasBuffer {
  int32_t blocks = 1;             // the frame enlarged this many times
  int32_t width = 0, height = 0;  // pixels
  int64_t pixels() const { return static_cast<int64_t>(width) * height; }
  bool operator==(const CanvasBuffer&) const = default;
};

// For a `frameWidth` x `frameHeight` frame shown at `shownWidth` x `shownHeight` device pixels.
// Never empty; its last is the frame's own size, below which nothing is seen whole.
std::vector<CanvasBuffer> BufferSteps(int32_t frameWidth, int32_t frameHeight, double shownWidth,
                                      double shownHeight);

// The sharpest of `steps` no larger than `budget` pixels, or the last (the frame's own size).
CanvasBuffer WithinBudget(const std::vector<CanvasBuffer>& steps, int64_t budget);
