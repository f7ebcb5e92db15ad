// A new canvas sets up every piece of GL state the layer relies on, whatever was left in the
// context before: after a thorough mess the pictures still come out exactly.
#include <GL/gl.h>

#include "tests/gl_fixture.h"

namespace {

using namespace gltest;

class FixedStateTest : public GlTest {};

void MessUpTheContext() {
  glViewport(0, 0, 10, 10);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(0.3f, -0.2f, 0.0f);
  glMatrixMode(GL_TEXTURE);
  glScalef(2.0f, 2.0f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_NEVER);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT_AND_BACK);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glEnable(GL_LIGHTING);
  glEnable(GL_FOG);
  glEnable(GL_COLOR_LOGIC_OP);
  glLogicOp(GL_INVERT);
  glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glPixelStorei(GL_PACK_ALIGNMENT, 8);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 3);
  glPixelStorei(GL_PACK_SKIP_ROWS, 1);
  glPixelTransferf(GL_RED_SCALE, 0.5f);
  glPixelTransferf(GL_GREEN_BIAS, 0.25f);
  glBlendFunc(GL_ONE, GL_ONE);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
}

TEST_F(FixedStateTest, NewCanvasDrawsExactlyWhateverTheContextHeld) {
  MessUpTheContext();
  Canvas fresh(CanvasKind::kLive, kWindowWidth, kWindowHeight);
  ClearFrame(fresh);
  ResetDrawState(fresh);
  Color(fresh, 200, 100, 50);
  FillRect(fresh, 10, 10, 5, 3);
  Color(fresh, 255, 255, 255);
  Alpha(fresh, 0.5f);
  FillRect(fresh, 30, 10, 2, 2);
  Alpha(fresh, 1.0f);
  const PixelBuffer picture = Pattern(7, 5);  // odd widths show any row alignment
  const PixelBuffer column = Pattern(1, 5);   // held in a texture one texel wide
  Image image = ImageFromPixels(fresh, picture);
  Image narrow = ImageFromPixels(fresh, column);
  Color(fresh, 255, 255, 255);
  BlitImage(fresh, image, 50, 10);
  BlitImage(fresh, narrow, 60, 10);
  PrintText(fresh, "|", 80, 0);
  const PixelBuffer window = GrabBackBuffer(fresh, 0, 0, 101, 17);
  PixelSet expected = Box(10, 10, 5, 3);
  for (const PixelSet& part : {Box(30, 10, 2, 2), Box(50, 10, 7, 5), Box(60, 10, 1, 5)})
    expected.insert(part.begin(), part.end());
  // The glyph's cell, columns 80..87, holds the text; everything else is the shapes and image.
  PixelSet text, withoutText;
  for (const auto& p : Inked(window))
    (p.first >= 80 && p.first < 88 ? text : withoutText).insert(p);
  EXPECT_EQ(withoutText, expected);
  EXPECT_GT(text.size(), 5u);
  EXPECT_EQ(At(window, 12, 11), (Rgb{200, 100, 50}));
  EXPECT_EQ(At(window, 30, 10), (Rgb{127, 127, 127}));
  size_t wrong = 0;
  for (int32_t j = 0; j < 5; ++j)
    for (int32_t i = 0; i < 7; ++i) wrong += !(At(window, 50 + i, 10 + j) == At(picture, i, j));
  for (int32_t j = 0; j < 5; ++j) wrong += !(At(window, 60, 10 + j) == At(column, 0, j));
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(At(window, 0, 0), (Rgb{0, 0, 0}));  // cleared to black, not to the red left behind
  FreeImage(fresh, image);
  FreeImage(fresh, narrow);
}

}  // namespace
