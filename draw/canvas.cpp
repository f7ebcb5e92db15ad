// The canvas's life: a live one sets up the fixed GL state and makes the glyph atlas when it is
// made and frees the atlas at the end; a dark one touches GL never. Also the frame clear.
#include "draw/canvas_access.h"
#include "draw/draw.h"
#include "draw/gl_includes.h"
#include "draw/gl_state.h"
#include "draw/text.h"

Canvas::Canvas(bool live, int32_t width, int32_t height) : live_(live), width_(width), height_(height) {
  if (!live_) return;
  SetUpFixedGlState(width_, height_);
  fontTexture_ = CreateFontTexture();
}

Canvas::~Canvas() {
  if (live_ && fontTexture_ != 0) {
    const GLuint texture = fontTexture_;
    glDeleteTextures(1, &texture);
  }
}

void ClearFrame(Canvas& c) {
  if (!c.live()) return;
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}
