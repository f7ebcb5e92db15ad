// The canvas's life and what it does to the whole frame. A live canvas sets up the fixed GL state
// and makes the glyph atlas when it is made and frees the atlas at the end; a dark one touches GL
// never. Also the frame clear, drawing confined to rectangles of whole pixels through the scissor
// test (the game draws the background only where the wall leaves it open; the scissor is on only
// inside DrawWithin, as the fixed state has it), finishing the frame's drawing and enlarging it for
// a window shown at any scale.
#include "draw/internal/canvas_access.h"
#include "draw/draw.h"
#include "draw/internal/font.h"
#include "draw/internal/gpu.h"

Canvas::Canvas(CanvasKind kind, int32_t width, int32_t height)
    : live_(kind == CanvasKind::kLive), width_(width), height_(height) {
  if (!live_) return;
  shown_ = ShowAt(width_, height_, 1.0);
  gpu::SetUpFixedState(width_, height_, height_);
  fontTexture_ = CreateFontTexture();
}

void Canvas::SetDrawableScale(double scale) {
  const ShownSize shown = ShowAt(width_, height_, scale >= 1.0 ? scale : 1.0);
  if (shown == shown_) return;
  shown_ = shown;
  if (live_) gpu::SetUpFixedState(width_, height_, shown_.height);
}

Canvas::~Canvas() {
  if (!live_) return;
  if (fontTexture_ != 0) gpu::DeleteTexture(fontTexture_);
  gpu::ReleaseFixedState();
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

bool Empty(const PixelRect& area) { return area.w <= 0 || area.h <= 0; }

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
  if (c.shown().smoothed)
    gpu::SmoothFrame(c.width(), c.height(), c.shown());
  else if (c.shown().blocks > 1)
    gpu::EnlargeFrame(c.width(), c.height(), c.shown().blocks);
}
