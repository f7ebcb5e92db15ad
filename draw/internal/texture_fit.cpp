// Texture sizes, halving and edge padding for images. Pure: no GL, no DrawState.
#include "draw/internal/texture_fit.h"

#include <algorithm>

#include "draw/runtime_error.h"

namespace {

// The two extra texels leave room for a border on both sides: 254 needs 256 and gets 256, while
// 255 needs 257 and gets 512. A side of one pixel has no border and stays at 1.
int32_t TextureSideFor(int32_t pictureSide) {
  if (pictureSide <= 1) return 1;
  // Counted in 64 bits, since for a side near INT32_MAX both the sum and the doubling pass 32
  // bits; the result is then capped at INT32_MAX, which is no power of two.
  int64_t side = 1;
  while (side < static_cast<int64_t>(pictureSide) + 2) side *= 2;
  return static_cast<int32_t>(std::min<int64_t>(side, INT32_MAX));
}

}  // namespace

TextureLayout LayoutFor(int32_t pictureWidth, int32_t pictureHeight) {
  TextureLayout layout;
  layout.pictureWidth = pictureWidth;
  layout.pictureHeight = pictureHeight;
  layout.textureWidth = TextureSideFor(pictureWidth);
  layout.textureHeight = TextureSideFor(pictureHeight);
  layout.borderX = pictureWidth > 1 ? 1 : 0;
  layout.borderY = pictureHeight > 1 ? 1 : 0;
  return layout;
}

TextureLayout FitTexture(int32_t width, int32_t height,
                         const std::function<bool(const TextureLayout&)>& fits) {
  // An empty or negative side counts as one pixel, so each layout offered to `fits` has a picture
  // in it.
  int32_t w = std::max(width, 1);
  int32_t h = std::max(height, 1);
  for (int32_t halvings = 0;; ++halvings) {
    TextureLayout layout = LayoutFor(w, h);
    layout.halvings = halvings;
    if (fits(layout)) return layout;
    if (w == 1 && h == 1) throw RuntimeError("Unable to calculate tex size");
    // Rounds up as HalvePicture does, so the layout matches a picture halved that many times. 5
    // goes to 3, 2, 1 and then stays at 1 while the other side shrinks.
    w = (w + 1) / 2;
    h = (h + 1) / 2;
  }
}

std::vector<uint8_t> HalvePicture(const std::vector<uint8_t>& rgba, int32_t w, int32_t h) {
  const int32_t hw = (w + 1) / 2;
  const int32_t hh = (h + 1) / 2;
  std::vector<uint8_t> half(static_cast<size_t>(hw) * hh * 4);
  for (int32_t y = 0; y < hh; ++y) {
    for (int32_t x = 0; x < hw; ++x) {
      for (int32_t channel = 0; channel < 4; ++channel) {
        int32_t sum = 0, count = 0;
        // An odd last row or column has no partner, so the block is cut at the picture's edge and
        // `count` is 4, 2 or 1, never 0.
        for (int32_t sy = 2 * y; sy < std::min(2 * y + 2, h); ++sy) {
          for (int32_t sx = 2 * x; sx < std::min(2 * x + 2, w); ++sx) {
            sum += rgba[(static_cast<size_t>(sy) * w + sx) * 4 + channel];
            ++count;
          }
        }
        // Adding half the count rounds to nearest with halves upwards: a sum of 10 over 4 gives 12
        // / 4 = 3.
        half[(static_cast<size_t>(y) * hw + x) * 4 + channel] =
            static_cast<uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return half;
}

std::vector<uint8_t> PadIntoTexture(const std::vector<uint8_t>& rgba, const TextureLayout& layout) {
  const int32_t tw = layout.textureWidth;
  const int32_t th = layout.textureHeight;
  const int32_t pw = layout.pictureWidth;
  const int32_t ph = layout.pictureHeight;
  std::vector<uint8_t> texels(static_cast<size_t>(tw) * th * 4);
  for (int32_t ty = 0; ty < th; ++ty) {
    // With 3 picture rows, a border of 1 and 8 texture rows, the rows read are 0, 0, 1, 2, 2, 2,
    // 2, 2. Needs a picture of at least one pixel each way.
    const int32_t py = std::clamp(ty - layout.borderY, 0, ph - 1);
    for (int32_t tx = 0; tx < tw; ++tx) {
      const int32_t px = std::clamp(tx - layout.borderX, 0, pw - 1);
      const uint8_t* from = &rgba[(static_cast<size_t>(py) * pw + px) * 4];
      std::copy(from, from + 4, &texels[(static_cast<size_t>(ty) * tw + tx) * 4]);
    }
  }
  return texels;
}
