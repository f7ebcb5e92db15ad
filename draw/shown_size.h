// The picture at any size: how a width x height frame is shown s times as large. A whole s shows
// every pixel as an s x s block; any other s enlarges the frame in whole blocks of the next whole
// number and smooths that down to the size, so the blocks stay sharp: only a block's edge may
// blend, over at most one shown pixel. Pure arithmetic; the drawing layer follows it on the GPU.
#pragma once
#include <cstdint>

struct ShownSize {
  int32_t width = 0, height = 0;  // the shown picture, pixels: round(s * width) x round(s * height)
  int32_t blocks = 1;             // k: each frame pixel first becomes a k x k block
  bool smoothed = false;          // the k-times frame is smoothed down to width x height
  bool operator==(const ShownSize&) const = default;
};

// The frame of `width` x `height` shown at `scale`; a scale that is not a positive finite number is
// 1. A scale within a millionth of a whole number is that number, as 144 / 96 read from a setting
// may not be exact in a double.
ShownSize ShowAt(int32_t width, int32_t height, double scale);

// Where shown pixel `i` (of `shown` along one axis) samples a frame `size` pixels long that is
// enlarged `blocks` times and smoothed down linearly: between frame pixels `first` and first + 1,
// `weight` of the way to the second. The enlarged frame is sampled at the shown pixel's centre;
// only where that sample's two neighbours in the enlarged frame lie in different blocks does it
// blend, so the weight is 0 everywhere but at a block's edge.
struct AxisSample {
  int32_t first = 0;
  double weight = 0.0;
};
AxisSample SampleAt(int32_t i, int32_t shown, int32_t size, int32_t blocks);
