// Finishing the frame's drawing before the window layer sleeps. Owns nothing; touches no state.
// A software renderer (Mesa's llvmpipe, Microsoft's generic OpenGL) otherwise rasterises the
// frame on the very cores the wake-up at the next tick needs, and the swap itself would wait for it.
#include "draw/draw.h"
#include "draw/gl_includes.h"

void FinishDrawing(Canvas& c) {
  if (c.live()) glFinish();
}
