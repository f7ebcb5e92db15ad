// The handful of graphics operations the drawing layer stands on, and the per-draw state it asks
// of them. Everything above (shapes, text, images, the canvas) works out its vertices and pixels
// itself and calls only these; the build links one implementation: gpu_gl11.cpp (OpenGL 1.1, the
// desktop) or gpu_webgl.cpp (WebGL 1, the browser). Only draw/*.cpp use it, and only for a live
// canvas.
#pragma once
#include <cstdint>
#include <span>

#include "draw/draw.h"
#include "draw/internal/transform.h"
#include "draw/shown_size.h"

namespace gpu {

struct TexCoord {
  float u, v;
};

// What one draw needs besides its vertices, worked out from the canvas's DrawState by
// draw_mode.cpp, the same for both implementations.
struct DrawMode {
  bool blend = false;      // source * alpha + destination * (1 - alpha)
  bool alphaTest = false;  // fragments whose alpha is below 0.5 are not drawn
  bool textured = false;   // the colour is multiplied by the texture's texels (MODULATE)
  uint32_t texture = 0;
  uint8_t red = 255, green = 255, blue = 255, alpha = 255;
};

// Whether every texel of a texture has alpha 255 (an opaque image; never the glyph atlas).
enum class Texels { kOpaque, kSomeSeeThrough };
DrawMode UntexturedMode(const Canvas& c);
DrawMode TexturedMode(const Canvas& c, uint32_t texture, Texels texels);
// A channel as drawn: clamped to 0..255.
uint8_t ChannelByte(int32_t value);

// Sets (and may be called again to re-assert) the whole fixed state for a width x height frame in
// the top-left corner of a drawable `drawableHeight` rows high (at least `height`): a one-to-one
// orthographic projection with y downwards onto the frame, no depth, stencil, culling, dithering or
// smoothing, byte-exact pixel transfers, opaque black clears. The list is in each implementation.
// From then on, the rows of Scissor and ReadPixels count from the bottom of the frame.
void SetUpFixedState(int32_t width, int32_t height, int32_t drawableHeight);
// Points the drawing at a width x height picture of the layer's own, off the window (a framebuffer
// object), or (`on` false) back at the window's back buffer, the frame placed on it as
// SetUpFixedState last said. Off the window nothing the system does to the window (a size it
// changes, a buffer it swaps for a new one) cuts or clears what is drawn; ReadPixels reads it
// there. False where the driver has no framebuffer objects (Windows' generic OpenGL): then
// everything goes on in the back buffer as before. While it is on, Clear blackens the window's back
// buffer as well, and SmoothFrame and ClearAround draw on the window's back buffer: the frame shown
// from off it.
bool DrawOffscreen(bool on, int32_t width, int32_t height);
// Gives back what SetUpFixedState made for itself (the browser's back buffer and program).
void ReleaseFixedState();

void Prepare(const DrawMode& mode);
// Quads, four corners each in order round the quad, in the mode last prepared.
void DrawQuads(std::span<const ScreenPoint> corners);
void DrawTexturedQuads(std::span<const ScreenPoint> corners, std::span<const TexCoord> coords);
// One convex polygon, its corners in order round it.
void DrawPolygon(std::span<const ScreenPoint> corners);

enum class Sampling { kNearest, kLinearRepeat };
uint32_t CreateTexture();
// Whether the driver would hold a tw x th texture (its largest side, and its memory where it can
// tell).
bool TextureFits(int32_t tw, int32_t th);
// Uploads tw x th RGBA texels; false when the driver could not hold them.
bool UploadTexture(uint32_t texture, int32_t tw, int32_t th, const uint8_t* rgba,
                   Sampling sampling);
void DeleteTexture(uint32_t texture);

// The scissor test, on only while drawing is confined; the rectangle counts rows from the frame's
// bottom.
void SetScissorTest(bool on);
void Scissor(int32_t x, int32_t y, int32_t w, int32_t h);
// RGBA bytes of the frame in the back buffer, rows from the bottom up as GL counts them.
void ReadPixels(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* rgba);
void Clear();
// Everything drawn so far is complete in the back buffer, ready to be shown.
void Finish();
// A pixel of the drawable, counted from its bottom-left corner as GL counts.
struct PixelCorner {
  int32_t x = 0, y = 0;
};
// The width x height frame, as SetUpFixedState placed it, shown `scale` times as large with its
// bottom-left corner at `corner`, each pixel a scale x scale block of exactly its colour; the fixed
// state is as before afterwards. The picture may cover the frame as drawn.
void EnlargeFrame(int32_t width, int32_t height, int32_t scale, PixelCorner corner);
// The width x height frame, as SetUpFixedState placed it, shown at shown.width x shown.height (no
// smaller than the frame) with its bottom-left corner at `corner`, as draw/shown_size.h has it:
// enlarged shown.blocks times and smoothed down, each shown pixel sampling as SampleAt says; the
// fixed state is as before afterwards. The rest of the drawable is left undefined (it may serve
// as scratch space).
void SmoothFrame(int32_t width, int32_t height, const ShownSize& shown, PixelCorner corner);
// Clears the drawableWidth x drawableHeight drawable opaque black all round the w x h picture
// whose bottom-left corner is `corner`, leaving the picture as it is.
void ClearAround(PixelCorner corner, int32_t w, int32_t h, int32_t drawableWidth,
                 int32_t drawableHeight);
// The smoothed picture is shown through textures no larger than the driver's largest, nor 1024 x
// 1024 (Windows' generic OpenGL); a test asks for a smaller side here (0: none), as a driver with a
// small limit would.
void CapTextureSide(int32_t side);

}  // namespace gpu
