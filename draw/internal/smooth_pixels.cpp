// Smoothing the frame to its shown size, separably: each frame row a shown row long where a
// shown row needs it, then each shown row from one frame row, or two mixed at a block's edge.
#include "draw/internal/smooth_pixels.h"

#include <cmath>

namespace {

constexpr int32_t kShift = 12;
constexpr uint32_t kOne =
    1u << kShift;  // a weight of 1: 4096ths keep the sum of two mixes in 32 bits

struct Tap {
  int32_t first;    // the frame pixel sampled, or the first of the two mixed
  uint32_t second;  // the next one's weight, 0 where the shown pixel lies inside a block (SampleAt
                    // gives a weight only where that next pixel exists)
};

std::vector<Tap> TapsAlong(int32_t shown, int32_t size, int32_t blocks) {
  std::vector<Tap> taps(static_cast<size_t>(shown));
  for (int32_t i = 0; i < shown; ++i) {
    const AxisSample s = SampleAt(i, shown, size, blocks);
    taps[static_cast<size_t>(i)] = {s.first, static_cast<uint32_t>(std::lround(s.weight * kOne))};
  }
  return taps;
}

// One frame row across the shown width, channels in 4096ths: at most 255 * 4096.
void SpreadRow(const uint8_t* row, const std::vector<Tap>& across, uint32_t* out) {
  for (const Tap& t : across) {
    const uint8_t* a = row + static_cast<size_t>(t.first) * 4;
    if (t.second == 0) {
      for (int c = 0; c < 4; ++c) out[c] = static_cast<uint32_t>(a[c]) << kShift;
    } else {
      const uint8_t* b = a + 4;
      for (int c = 0; c < 4; ++c) out[c] = a[c] * (kOne - t.second) + b[c] * t.second;
    }
    out += 4;
  }
}

// A spread frame row, remembered by its index so that the shown rows sharing it spread it once.
struct SpreadCache {
  int32_t row = -1;
  std::vector<uint32_t> channels;
};

const uint32_t* Spread(SpreadCache& cache, const std::vector<uint8_t>& frame, int32_t row,
                       int32_t width, const std::vector<Tap>& across) {
  if (cache.row != row) {
    SpreadRow(frame.data() + static_cast<size_t>(row) * width * 4, across, cache.channels.data());
    cache.row = row;
  }
  return cache.channels.data();
}

}  // namespace

void SmoothPixels(const std::vector<uint8_t>& frame, int32_t width, int32_t height,
                  const ShownSize& shown, std::vector<uint8_t>& out) {
  const std::vector<Tap> across = TapsAlong(shown.width, width, shown.blocks);
  const std::vector<Tap> down = TapsAlong(shown.height, height, shown.blocks);
  const size_t rowChannels = static_cast<size_t>(shown.width) * 4;
  out.resize(rowChannels * static_cast<size_t>(shown.height));
  // Two rows, as each mix reads the frame row and the next; a cache is always the one of its
  // parity.
  SpreadCache caches[2];
  for (SpreadCache& cache : caches) cache.channels.resize(rowChannels);
  uint8_t* to = out.data();
  for (const Tap& t : down) {
    const uint32_t* a = Spread(caches[t.first % 2], frame, t.first, width, across);
    if (t.second == 0) {
      for (size_t c = 0; c < rowChannels; ++c)
        to[c] = static_cast<uint8_t>((a[c] + kOne / 2) >> kShift);
    } else {
      const uint32_t* b = Spread(caches[(t.first + 1) % 2], frame, t.first + 1, width, across);
      // At most 255 * 4096 * 4096 plus the half for rounding: within 32 bits.
      for (size_t c = 0; c < rowChannels; ++c)
        to[c] = static_cast<uint8_t>(
            (a[c] * (kOne - t.second) + b[c] * t.second + (1u << (2 * kShift - 1))) >>
            (2 * kShift));
    }
    to += rowChannels;
  }
}
