// How a picture is laid out in a power-of-two texture (OpenGL 1.1 has no other kind, and no
// clamp-to-edge): its size after any halving, the texture's size and the one-texel border of
// replicated edge pixels around it. Pure arithmetic on pixels; the GL upload is image.cpp's.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct TextureLayout {
  int32_t pictureWidth = 0, pictureHeight = 0;  // after halving
  int32_t textureWidth = 0, textureHeight = 0;
  int32_t borderX = 0, borderY = 0;  // where the picture's first texel sits
  int32_t halvings = 0;              // how often the picture was halved to fit
};

// The layout for a picture of this size as it is: a border of one texel on every side, except
// along a side of one pixel, where a single texel wraps onto itself and needs none.
TextureLayout LayoutFor(int32_t pictureWidth, int32_t pictureHeight);

// Tries the layouts of the picture halved 0, 1, 2, ... times (both sides, rounding up) until
// `fits` accepts one, and returns it. Throws RuntimeError("Unable to calculate tex size") when
// not even the layout of a 1 x 1 picture is accepted.
TextureLayout FitTexture(int32_t width, int32_t height,
                         const std::function<bool(const TextureLayout&)>& fits);

// A picture of (w + 1) / 2 x (h + 1) / 2 pixels, each the rounded mean of the (up to) 2 x 2
// pixels it replaces.
std::vector<uint8_t> HalvePicture(const std::vector<uint8_t>& rgba, int32_t w, int32_t h);

// The whole texture: the picture at its border offset, and every other texel a copy of the
// nearest picture pixel, so bilinear sampling anywhere inside the picture's outer corners sees
// only the picture's own colours.
std::vector<uint8_t> PadIntoTexture(const std::vector<uint8_t>& rgba, const TextureLayout& layout);
