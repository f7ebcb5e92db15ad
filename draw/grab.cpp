// Reading the back buffer into a PixelBuffer, top row first. Reads whichever buffer GL reads by
// default (the back buffer of a double-buffered window, the only buffer of a pbuffer).
#include <algorithm>
#include <cstring>

#include "draw/draw.h"
#include "draw/gl_includes.h"

PixelBuffer GrabBackBuffer(Canvas& c, int32_t x, int32_t y, int32_t w, int32_t h) {
  PixelBuffer buffer;
  buffer.width = std::max(w, 0);
  buffer.height = std::max(h, 0);
  buffer.rgba.assign(static_cast<size_t>(buffer.width) * buffer.height * 4, 0);
  if (!c.live()) return buffer;
  // Only the part inside the drawable is read; what lies outside stays black.
  const auto inside = [](int64_t v, int32_t size) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, size)); };
  const int32_t left = inside(x, c.width());
  const int32_t right = inside(static_cast<int64_t>(x) + buffer.width, c.width());
  const int32_t top = inside(y, c.height());
  const int32_t bottom = inside(static_cast<int64_t>(y) + buffer.height, c.height());
  if (left < right && top < bottom) {
    const int32_t readWidth = right - left;
    const int32_t readHeight = bottom - top;
    std::vector<uint8_t> rows(static_cast<size_t>(readWidth) * readHeight * 4);
    // GL counts rows from the bottom of the drawable.
    glReadPixels(left, c.height() - bottom, readWidth, readHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                 rows.data());
    for (int32_t row = 0; row < readHeight; ++row) {
      const uint8_t* from = &rows[static_cast<size_t>(readHeight - 1 - row) * readWidth * 4];
      uint8_t* to = &buffer.rgba[(static_cast<size_t>(static_cast<int64_t>(top) - y + row) * buffer.width +
                                  static_cast<size_t>(static_cast<int64_t>(left) - x)) * 4];
      std::memcpy(to, from, static_cast<size_t>(readWidth) * 4);
    }
  }
  // The drawable may have no alpha channel; the game grabs only what it has filled opaquely.
  for (size_t i = 3; i < buffer.rgba.size(); i += 4) buffer.rgba[i] = 255;
  return buffer;
}
