// The drawing layer: one current DrawState and the operations that draw with it into the back
// buffer through OpenGL 1.1-level calls (what Windows' stock opengl32 offers without a loader;
// draw/internal/gpu.h has them, on OpenGL 1.1 on the desktop and on WebGL 1 in the browser).
// It owns every GL call and every GL state of the game; game code never calls gl* itself.
// A Canvas made "dark" keeps the same state and image sizes but issues no GL call at all, so the
// replay tool can run the game at full speed without a graphics context.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "draw/picture_place.h"
#include "draw/shown_size.h"

constexpr int32_t BlendSolid =
    1;  // the mode a window opens in: no blending, alpha below 0.5 discarded
constexpr int32_t BlendAlpha = 3;  // source * alpha + destination * (1 - alpha)

struct DrawState {
  int32_t red = 255, green = 255, blue = 255;  // kept as passed; clamped to 0..255 when drawing
  float alpha = 1.0f;                          // kept as passed; clamped to [0, 1] when drawing
  int32_t blendMode = BlendSolid;
  float rotation = 0.0f;  // degrees, clockwise on the screen
  float scaleX = 1.0f, scaleY = 1.0f;
  float ix = 1.0f, iy = 0.0f, jx = 0.0f,
        jy = 1.0f;  // own-space (u, v) lands at (x + u*ix + v*iy, y + u*jx + v*jy)
};

// A picture held by the graphics system. width and height are the pixel size it was made from,
// whatever size the texture has inside.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  float handleX = 0.0f;
  float handleY = 0.0f;
  // Every pixel it was made from has alpha 255, and so has every texel made from them (halving
  // and edge padding only average and copy): drawn at alpha 1 it hides whatever lies beneath.
  bool opaque = false;
  // Set by its owner when the image is also drawn translucent (struck bricks fade): it is then
  // always drawn blended. Mesa's llvmpipe samples an image's blended draws a step differently at
  // some edge pixels once the same frame has drawn that image unblended, so leaving the blend out
  // of its opaque draws alone would change pixels of its translucent ones.
  bool fades = false;
  // The texture behind it, the drawing layer's business: 0 on a dark canvas.
  uint32_t texture = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates of the picture's outer corners
};

// Whole window pixels: x .. x + w - 1 by y .. y + h - 1, top-left origin.
struct PixelRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// Pixels read back from the back buffer: RGBA, 4 bytes a pixel, top row first.
struct PixelBuffer {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;
};

// kLive: draw through the OpenGL context current on this thread; kDark: keep the same state and
// image sizes but issue no GL call at all.
enum class CanvasKind { kLive, kDark };

class Canvas {
 public:
  // A live canvas's drawable is width x height; making it sets up the fixed GL state the game
  // relies on.
  Canvas(CanvasKind kind, int32_t width, int32_t height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool live() const { return live_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  DrawState state;

  // A window shown at a scale s has a drawable the frame's size times s (draw/shown_size.h); the
  // canvas draws in its top-left corner, the frame EnlargeFrame spreads over the whole. There, a
  // software OpenGL rasterises and samples at the very coordinates it uses for a drawable of the
  // canvas's own size, so the frame is the same to the last bit (in the bottom-left corner,
  // llvmpipe was seen to sample the turned background a step differently at a few pixels). Sets the
  // fixed state again when the shown size changes. 1 when the canvas is made; below 1 is taken as
  // 1: a picture smaller than the frame comes only from a drawable too small for it (SetDrawable).
  void SetDrawableScale(double scale) { SetDrawable(scale, 0, 0); }
  // The same for a drawable of drawableWidth x drawableHeight pixels that may be larger than the
  // picture (a full screen's): the picture goes where draw/picture_place.h says, as large as fits
  // there, and EnlargeFrame makes the rest black. 0 x 0: the picture's own size. A drawable smaller
  // than the frame (a window its window manager holds smaller) shows the whole frame smoothed down:
  // the frame is drawn off the window then, where the driver has framebuffer objects.
  // ScratchSurfaces are not to live across it.
  void SetDrawable(double scale, int32_t drawableWidth, int32_t drawableHeight);
  const ShownSize& shown() const { return place_.shown; }
  const PicturePlace& place() const { return place_; }

  // Largest texture side the layer will ask for; tests lower it to exercise the halving.
  // 0 (the default): only the driver limits; below 0: not even 1 x 1, so ImageFromPixels fails.
  // A dark canvas honours it too, so it fails where a live one would.
  void LimitTextureSize(int32_t side) { textureLimit_ = side; }
  int32_t textureLimit() const { return textureLimit_; }

  // A software OpenGL is bound by the pixels it fills, so by default nothing is filled that cannot
  // show: opaque draws leave blending off, and the game leaves out the background where the wall
  // hides it. The pixels are the same either way; tests and benchmarks switch to kEverything to
  // draw the plain way in the same process and compare. A dark canvas draws nothing, so saves
  // nothing.
  enum class Fill { kOnlyWhatShows, kEverything };
  void SetFill(Fill fill) { fill_ = fill; }
  bool drawsOnlyWhatShows() const { return live_ && fill_ == Fill::kOnlyWhatShows; }

 private:
  bool live_;
  int32_t width_, height_;
  PicturePlace place_;
  int32_t textureLimit_ = 0;  // 0: whatever the driver allows
  Fill fill_ = Fill::kOnlyWhatShows;
  bool offscreen_ =
      false;  // drawing off the window: a ScratchSurface, or a drawable smaller than the frame
  uint32_t fontTexture_ = 0;
  // sin and cos of the rotation, stored as floats, and the rotation they belong to: a brick
  // pass sets the same few rotations hundreds of times a frame, so they are worked out only
  // when the rotation really changes (the same input always gives the same floats).
  float sinCosRotation_ = 0.0f;
  float sine_ = 0.0f, cosine_ = 1.0f;
  friend struct CanvasAccess;
  friend class ScratchSurface;
};

// While one lives, `canvas` draws off the window, into a picture of its frame's size that nothing
// the system does to the window (a size its window manager holds it to, a back buffer swapped for
// one of a new size) can cut or clear, where the driver can (else in the back buffer, as always).
// The start-up pictures are drawn and grabbed on it as a scratch surface. A dark canvas: nothing.
class ScratchSurface {
 public:
  explicit ScratchSurface(Canvas& canvas);
  ~ScratchSurface();
  ScratchSurface(const ScratchSurface&) = delete;
  ScratchSurface& operator=(const ScratchSurface&) = delete;

 private:
  Canvas& canvas_;
  bool turnedOn_ = false;  // this one moved the drawing off the window, and moves it back
};

// State. Each takes its arguments as passed; clamping happens when drawing.
void SetColor(Canvas& c, int32_t r, int32_t g, int32_t b);
void SetAlpha(Canvas& c, float a);
void SetBlendMode(Canvas& c, int32_t mode);
void SetDrawRotation(Canvas& c, float degrees);
void SetDrawScale(Canvas& c, float sx, float sy);

// Drawing. Each uses the colour, alpha, blend mode and transform current at its call.
void ClearFrame(
    Canvas& c);  // whole back buffer opaque black; the state is neither read nor changed
void FillRect(Canvas& c, float x, float y, float w, float h);
void FillOval(Canvas& c, float x, float y, float w, float h);
void StrokeLine(Canvas& c, float x1, float y1, float x2, float y2, int32_t lastPixel);
void PrintText(Canvas& c, std::string_view text, float x, float y);
void BlitImage(Canvas& c, const Image& image, float x, float y);
// Runs `draw` once for each area that holds a pixel, with everything it draws confined to that
// area (which pixels a shape covers, and their colours, stay exactly as unconfined); with no such
// area `draw` does not run. Areas should not overlap: blended pixels in both would be drawn twice.
void DrawWithin(Canvas& c, std::span<const PixelRect> areas, const std::function<void()>& draw);

// Images.
void PlaceImageHandle(Image& image, float hx, float hy);
void CentreImageHandle(Image& image);
PixelBuffer GrabBackBuffer(Canvas& c, int32_t x, int32_t y, int32_t w, int32_t h);
// Throws RuntimeError("Unable to calculate tex size") when not even a 1 x 1 texture can be had, and
// a RuntimeError too for a buffer that holds fewer bytes than its size says.
Image ImageFromPixels(Canvas& c, const PixelBuffer& pixels);
void FreeImage(Canvas& c, Image& image);

// The number of sides FillOval gives an oval of w x h (at least 12, a multiple of 4).
int32_t OvalSides(float w, float h);
// The 8-bit alpha a drawing uses for `a`: clamped to [0, 1], times 255, truncated.
uint8_t AlphaByte(float a);

// Blocks until every drawing call so far has reached the back buffer (glFinish; in the browser,
// copies the layer's back buffer onto the canvas, which the page then shows); nothing on a
// dark canvas. The window layer calls it before sleeping to the next frame.
void FinishDrawing(Canvas& c);
// Spreads the finished frame over the picture's place in the drawable (Canvas::place): at a whole
// scale each pixel a block of that many pixels square in its own colour, at any other enlarged by
// the next whole number and smoothed down (draw/shown_size.h); the drawable's margins round it, if
// any, black. The frame as drawn is gone from the back buffer then, so this comes last before it is
// shown. At scale 1 in a drawable of the frame's size, and on a dark canvas, it does nothing at
// all.
void EnlargeFrame(Canvas& c);
