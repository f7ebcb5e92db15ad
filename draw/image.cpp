// Images: pixels read back from the back buffer (top row first, from whichever buffer GL reads by
// default: the back buffer of a double-buffered window, the only buffer of a pbuffer), made into a
// padded power-of-two texture (halved until the driver and the canvas's limit take it), their
// handles, drawing them as a tinted textured quad, and freeing them. A dark canvas keeps the sizes
// and handles but makes no texture.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "draw/draw.h"
#include "draw/internal/gpu.h"
#include "draw/internal/texture_fit.h"
#include "draw/internal/transform.h"
#include "draw/runtime_error.h"

namespace {

bool WithinCanvasLimit(const Canvas& c, int32_t tw, int32_t th) {
  const int32_t limit = c.textureLimit();
  if (limit == 0) return true;  // no limit of the canvas's own
  return tw <= limit && th <= limit;
}

// Uploads the padded picture; false when the driver ran out of room after all.
bool UploadPicture(uint32_t texture, const std::vector<uint8_t>& texels,
                   const TextureLayout& layout) {
  return gpu::UploadTexture(texture, layout.textureWidth, layout.textureHeight, texels.data(),
                            gpu::Sampling::kLinearRepeat);
}

void SetCorners(Image& image, const TextureLayout& layout) {
  const float tw = static_cast<float>(layout.textureWidth);
  const float th = static_cast<float>(layout.textureHeight);
  image.u0 = static_cast<float>(layout.borderX) / tw;
  image.v0 = static_cast<float>(layout.borderY) / th;
  image.u1 = static_cast<float>(layout.borderX + layout.pictureWidth) / tw;
  image.v1 = static_cast<float>(layout.borderY + layout.pictureHeight) / th;
}

// The picture halved step by step as the layouts ask for it, so each halving is done once.
class HalvingPicture {
 public:
  explicit HalvingPicture(const PixelBuffer& pixels)
      : rgba_(pixels.rgba.begin(),
              pixels.rgba.begin() + static_cast<ptrdiff_t>(pixels.width) * pixels.height * 4),
        width_(pixels.width),
        height_(pixels.height) {}
  const std::vector<uint8_t>& HalvedTimes(int32_t halvings) {
    for (; halvings_ < halvings; ++halvings_) {
      rgba_ = HalvePicture(rgba_, width_, height_);
      width_ = (width_ + 1) / 2;
      height_ = (height_ + 1) / 2;
    }
    return rgba_;
  }

 private:
  std::vector<uint8_t> rgba_;
  int32_t width_, height_;
  int32_t halvings_ = 0;
};

bool EveryPixelOpaque(const PixelBuffer& pixels) {
  const size_t bytes = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4;
  for (size_t i = 3; i < bytes; i += 4)
    if (pixels.rgba[i] != 255) return false;
  return true;
}

void CheckPixelCount(const PixelBuffer& pixels) {
  const size_t needed = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4;
  if (pixels.rgba.size() < needed)
    throw RuntimeError("ImageFromPixels: the buffer holds fewer bytes than width x height x 4");
}

}  // namespace

Image ImageFromPixels(Canvas& c, const PixelBuffer& pixels) {
  Image image;
  image.width = pixels.width;
  image.height = pixels.height;
  if (pixels.width <= 0 || pixels.height <= 0) return image;  // nothing to hold or to draw
  CheckPixelCount(pixels);
  image.opaque = EveryPixelOpaque(pixels);
  if (!c.live()) {
    FitTexture(pixels.width, pixels.height, [&](const TextureLayout& layout) {
      return WithinCanvasLimit(c, layout.textureWidth, layout.textureHeight);
    });
    return image;
  }
  const uint32_t texture = gpu::CreateTexture();
  HalvingPicture picture(pixels);
  try {
    const TextureLayout layout =
        FitTexture(pixels.width, pixels.height, [&](const TextureLayout& layout) {
          // A real upload that fails for want of memory halves on, like a proxy that says no.
          return WithinCanvasLimit(c, layout.textureWidth, layout.textureHeight) &&
                 gpu::TextureFits(layout.textureWidth, layout.textureHeight) &&
                 UploadPicture(
                     texture, PadIntoTexture(picture.HalvedTimes(layout.halvings), layout), layout);
        });
    SetCorners(image, layout);
  } catch (...) {
    gpu::DeleteTexture(texture);
    throw;
  }
  image.texture = texture;
  return image;
}

void FreeImage(Canvas& c, Image& image) {
  if (c.live() && image.texture != 0) gpu::DeleteTexture(image.texture);
  image.texture = 0;
}

void PlaceImageHandle(Image& image, float hx, float hy) {
  image.handleX = hx;
  image.handleY = hy;
}

void CentreImageHandle(Image& image) {
  image.handleX = static_cast<float>(image.width) * 0.5f;
  image.handleY = static_cast<float>(image.height) * 0.5f;
}

void BlitImage(Canvas& c, const Image& image, float x, float y) {
  if (!c.live() || image.texture == 0) return;
  const float left = -image.handleX;
  const float top = -image.handleY;
  const float right = static_cast<float>(image.width) - image.handleX;
  const float bottom = static_cast<float>(image.height) - image.handleY;
  const ScreenPoint corners[4] = {
      PlaceOnScreen(c.state, x, y, left, top), PlaceOnScreen(c.state, x, y, right, top),
      PlaceOnScreen(c.state, x, y, right, bottom), PlaceOnScreen(c.state, x, y, left, bottom)};
  const gpu::TexCoord coords[4] = {
      {image.u0, image.v0}, {image.u1, image.v0}, {image.u1, image.v1}, {image.u0, image.v1}};
  const gpu::Texels texels =
      image.opaque && !image.fades ? gpu::Texels::kOpaque : gpu::Texels::kSomeSeeThrough;
  gpu::Prepare(gpu::TexturedMode(c, image.texture, texels));
  gpu::DrawTexturedQuads(corners, coords);
}

PixelBuffer GrabBackBuffer(Canvas& c, int32_t x, int32_t y, int32_t w, int32_t h) {
  PixelBuffer buffer;
  buffer.width = std::max(w, 0);
  buffer.height = std::max(h, 0);
  buffer.rgba.assign(static_cast<size_t>(buffer.width) * buffer.height * 4, 0);
  if (!c.live()) return buffer;
  // Only the part inside the drawable is read; what lies outside stays black.
  const auto inside = [](int64_t v, int32_t size) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, size));
  };
  const int32_t left = inside(x, c.width());
  const int32_t right = inside(static_cast<int64_t>(x) + buffer.width, c.width());
  const int32_t top = inside(y, c.height());
  const int32_t bottom = inside(static_cast<int64_t>(y) + buffer.height, c.height());
  if (left < right && top < bottom) {
    const int32_t readWidth = right - left;
    const int32_t readHeight = bottom - top;
    std::vector<uint8_t> rows(static_cast<size_t>(readWidth) * readHeight * 4);
    // GL counts rows from the bottom of the frame.
    gpu::ReadPixels(left, c.height() - bottom, readWidth, readHeight, rows.data());
    for (int32_t row = 0; row < readHeight; ++row) {
      const uint8_t* from = &rows[static_cast<size_t>(readHeight - 1 - row) * readWidth * 4];
      uint8_t* to =
          &buffer.rgba[(static_cast<size_t>(static_cast<int64_t>(top) - y + row) * buffer.width +
                        static_cast<size_t>(static_cast<int64_t>(left) - x)) *
                       4];
      std::memcpy(to, from, static_cast<size_t>(readWidth) * 4);
    }
  }
  // The drawable may have no alpha channel; the game grabs only what it has filled opaquely.
  for (size_t i = 3; i < buffer.rgba.size(); i += 4) buffer.rgba[i] = 255;
  return buffer;
}
