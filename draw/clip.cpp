// Drawing confined to rectangles of whole window pixels, through the scissor test: the game
// draws the background only where the wall leaves it open. Owns the scissor state and leaves it
// off, as the fixed state has it, between calls.
#include "draw/draw.h"
#include "draw/gl_includes.h"

namespace {

// Off again however the drawing ends, so nothing drawn later is cut.
struct ScissorOn {
  ScissorOn() { glEnable(GL_SCISSOR_TEST); }
  ~ScissorOn() { glDisable(GL_SCISSOR_TEST); }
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
    // GL counts rows from the bottom of the drawable.
    glScissor(area.x, c.height() - area.y - area.h, area.w, area.h);
    draw();
  }
}
