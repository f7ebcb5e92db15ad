// The canvas's life and what it does to the whole frame. A live canvas sets up the fixed GL state
// and makes the glyph atlas when it is made and frees the atlas at the end; a dark one touches GL
// never. Also the frame clear, drawing confined to rectangles of whole pixels through the scissor
// test (the game draws the background only where the wall leaves it open; the scissor is on only
// inside DrawWithin, as the fixed state has it), finishing the frame's drawing and enlarging it for
// a window shown at any scale or a full screen.
#include "draw/internal/canvas_access.h"
#include "draw/draw.h"
#include "draw/internal/font.h"
#include "draw/internal/gpu.h"

Canvas::Canvas(CanvasKind kind, int32_t width, int32_t height)
    : live_(kind == CanvasKind::kLive), width_(width), height_(height) {
  if (!live_) return;
  place_ = PlacePicture(width_, height_, 1.0, width_, height_);
  gpu::SetUpFixedState(width_, height_, height_);
  fontTexture_ = CreateFontTexture();
}

void Canvas::SetDrawable(double scale, int32_t drawableWidth, int32_t drawableHeight) {
  scale = scale >= 1.0 ? scale : 1.0;
  PicturePlace place = PlacePicture(width_, height_, scale, drawableWidth, drawableHeight);
  // A drawable smaller than the frame cannot hold it as drawn: the frame is drawn off the window
  // then and shown smoothed down, where the driver allows; where not, the window shows what it
  // holds of the picture at its scale, from the top-left.
  const bool smaller = place.shown.width < width_;
  if (live_ && smaller != offscreen_ && gpu::DrawOffscreen(smaller, width_, height_))
    offscreen_ = smaller;
  if (smaller && !offscreen_) place = PlacePicture(width_, height_, scale, 0, 0);
  if (place == place_) return;
  place_ = place;
  if (live_) gpu::SetUpFixedState(width_, height_, place_.drawableHeight);
}

Canvas::~Canvas() {
  if (!live_) return;
  if (fontTexture_ != 0) gpu::DeleteTexture(fontTexture_);
  gpu::ReleaseFixedState();
}

ScratchSurface::ScratchSurface(Canvas& canvas) : canvas_(canvas) {
  if (canvas_.live() && !canvas_.offscreen_)
    turnedOn_ = canvas_.offscreen_ = gpu::DrawOffscreen(true, canvas_.width(), canvas_.height());
}

ScratchSurface::~ScratchSurface() {
  if (!turnedOn_) return;
  gpu::DrawOffscreen(false, canvas_.width(), canvas_.height());
  canvas_.offscreen_ = false;
}

void ClearFrame(Canvas& c) {
  if (c.live()) gpu::Clear();
}

namespace {

// Off again however the drawing ends, so nothing drawn later is cut.
struct ScissorOn {
  ScissorOn() { gpu::SetScissorTest(true); }
  ~ScissorOn() { gpu::SetScissorTest(false); }
  ScissorOn(const ScissorOn&) = delete;
  ScissorOn& operator=(const ScissorOn&) = delete;
};

bool Empty(const PixelRect& area) {
  return area.w <= 0 || area.h <= 0;
}

}  // namespace

void DrawWithin(Canvas& c, std::span<const PixelRect> areas, const std::function<void()>& draw) {
  if (!c.live()) {
    for (const PixelRect& area : areas)
      if (!Empty(area)) draw();
    return;
  }
  // The scissor only drops fragments after rasterisation: the pixels a shape covers, and the
  // colours and texture samples they get, are those it gets unconfined.
  const ScissorOn scissor;
  for (const PixelRect& area : areas) {
    if (Empty(area)) continue;  // GL would refuse the size and keep the previous rectangle
    // GL counts rows from the bottom of the frame.
    gpu::Scissor(area.x, c.height() - area.y - area.h, area.w, area.h);
    draw();
  }
}

void FinishDrawing(Canvas& c) {
  if (c.live()) gpu::Finish();
}

void EnlargeFrame(Canvas& c) {
  if (!c.live()) return;
  const PicturePlace& place = c.place();
  const ShownSize& shown = place.shown;
  // GL counts rows from the bottom: where the picture's bottom-left corner goes.
  const gpu::PixelCorner corner{place.x, place.drawableHeight - place.y - shown.height};
  if (shown.smoothed)
    gpu::SmoothFrame(c.width(), c.height(), shown, corner);
  else if (shown.blocks > 1 || place.x != 0 || place.y != 0)
    gpu::EnlargeFrame(c.width(), c.height(), shown.blocks, corner);
  if (place.hasMargins())
    gpu::ClearAround(corner, shown.width, shown.height, place.drawableWidth, place.drawableHeight);
}
