// The whole-scale rule every platform keeps between its two scales: WindowScale, the whole number
// the frame is first enlarged by, is ShownScale where that is whole, else the next whole number
// above it (draw/shown_size.h), so the enlarged frame is only ever smoothed down. The browser goes
// the other way round: it picks the whole number, and shows that (shown_whole_scale.cpp).
#pragma once
#include <cstdint>

#include "draw/shown_size.h"

namespace whole_scale {

// The whole number a frame shown at `shown` is first enlarged by.
inline int32_t Enlargement(double shown) {
  return ShowAt(1, 1, shown).blocks;
}

}  // namespace whole_scale
