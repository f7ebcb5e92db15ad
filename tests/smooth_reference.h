// The smoothed picture by its definition, in doubles, for the tests to hold the drawing layer's
// own to: the frame enlarged k times (each pixel a k x k block) and sampled linearly at the centre
// of every shown pixel, clamped at the edges.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace smoothing {

// One axis: shown pixel i samples the frame enlarged k times (nearest: pixel p / k) linearly at its
// centre; the two frame pixels and the second one's weight. a == b where nothing is mixed.
struct Taps {
  int32_t a, b;
  double weight;
};
inline Taps TapsAt(int32_t i, int32_t shown, int32_t size, int32_t k) {
  const int32_t big = size * k;
  const double at = (i + 0.5) * big / shown - 0.5;
  const double below = std::floor(at);
  const auto clampBig = [&](double p) { return std::clamp(static_cast<int32_t>(p), 0, big - 1); };
  return {clampBig(below) / k, clampBig(below + 1) / k, at - below};
}

// The frame (four bytes a pixel, rows of frameWidth) as it should be shown at width x height
// from blocks of k, four bytes a pixel, rows in the frame's order.
inline std::vector<uint8_t> Reference(const std::vector<uint8_t>& frame, int32_t frameWidth,
                                      int32_t frameHeight, int32_t width, int32_t height,
                                      int32_t k) {
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
  for (int32_t y = 0; y < height; ++y) {
    const Taps ty = TapsAt(y, height, frameHeight, k);
    for (int32_t x = 0; x < width; ++x) {
      const Taps tx = TapsAt(x, width, frameWidth, k);
      for (int c = 0; c < 4; ++c) {
        const auto at = [&](int32_t px, int32_t py) {
          return static_cast<double>(frame[(static_cast<size_t>(py) * frameWidth + px) * 4 + c]);
        };
        const double top = at(tx.a, ty.a) * (1 - tx.weight) + at(tx.b, ty.a) * tx.weight;
        const double bottom = at(tx.a, ty.b) * (1 - tx.weight) + at(tx.b, ty.b) * tx.weight;
        out[(static_cast<size_t>(y) * width + x) * 4 + c] =
            static_cast<uint8_t>(std::lround(top * (1 - ty.weight) + bottom * ty.weight));
      }
    }
  }
  return out;
}

}  // namespace smoothing
