// A drawable smaller than the frame, as a window its window manager holds short has it (800 x 540
// on a 540-row screen): the frame is drawn whole off the window, as a drawable of its own size
// would hold it, and shown whole, smoothed down to the largest 4:3 picture the drawable holds,
// black either side; never its top-left corner cut out. And pictures drawn on a scratch surface are
// whole whatever the drawable: the brick and background pictures of a short window lose no rows.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/gl_fixture.h"
#include "tests/smooth_reference.h"
#include "tools/headless_gl.h"

namespace {

using gltest::kWindowHeight;
using gltest::kWindowWidth;

// The drawable as GL holds it, RGBA, its top row first.
std::vector<uint8_t> ReadDrawable(int32_t w, int32_t h) {
  std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4), topDown(bottomUp.size());
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = static_cast<size_t>(w) * 4;
  for (int32_t y = 0; y < h; ++y) std::copy_n(&bottomUp[(h - 1 - y) * row], row, &topDown[y * row]);
  return topDown;
}

class SmallDrawable : public gltest::LargeDrawableTest {};

TEST_F(SmallDrawable, ShowsTheWholeFrameSmoothedDownBetweenBlackBars) {
  std::string error;
  large_ = HeadlessGl::Create(800, 540, error);
  ASSERT_NE(large_, nullptr) << error;
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const PixelBuffer pattern = Pattern(kWindowWidth, kWindowHeight);
  {
    Canvas canvas(CanvasKind::kLive, kWindowWidth, kWindowHeight);
    canvas.SetDrawable(1.0, 800, 540);
    ASSERT_EQ(canvas.place(), (PicturePlace{{720, 540, 1, true}, 40, 0, 800, 540}));
    ResetDrawState(canvas);
    Image image = ImageFromPixels(canvas, pattern);
    BlitImage(canvas, image, 0, 0);
    FreeImage(canvas, image);
    // The frame as drawn, bottom rows and all, before it is shown.
    const PixelBuffer drawn = GrabBackBuffer(canvas, 0, 0, kWindowWidth, kWindowHeight);
    EXPECT_EQ(drawn.rgba, pattern.rgba) << "the frame drawn in a short drawable is not the frame";
    EnlargeFrame(canvas);
  }  // the canvas gone, GL reads the window's drawable again, as the swap shows it

  const std::vector<uint8_t> shown = ReadDrawable(800, 540);
  const std::vector<uint8_t> want =
      smoothing::Reference(pattern.rgba, kWindowWidth, kWindowHeight, 720, 540, 1);
  size_t off = 0, lit = 0;
  for (int32_t y = 0; y < 540; ++y)
    for (int32_t x = 0; x < 800; ++x) {
      const uint8_t* got = &shown[(static_cast<size_t>(y) * 800 + x) * 4];
      if (x < 40 || x >= 760) {
        lit += got[0] != 0 || got[1] != 0 || got[2] != 0;
        continue;
      }
      const uint8_t* w = &want[(static_cast<size_t>(y) * 720 + (x - 40)) * 4];
      for (int c = 0; c < 3; ++c) off += std::abs(got[c] - w[c]) > 1;
    }
  EXPECT_EQ(off, 0u)
      << "channels of the picture more than 1 from the frame smoothed down to 720 x 540";
  EXPECT_EQ(lit, 0u) << "pixels of the bars either side that are not black";
}

TEST_F(SmallDrawable, ScratchSurfacePicturesAreWholeInAShortDrawable) {
  std::string error;
  large_ = HeadlessGl::Create(800, 300, error);
  ASSERT_NE(large_, nullptr) << error;
  Canvas canvas(CanvasKind::kLive, kWindowWidth, kWindowHeight);
  canvas.SetDrawable(1.0, 0, 0);  // a drawable not known: the canvas draws as if it were the frame
  PixelBuffer grabbed;
  {
    const ScratchSurface scratch(canvas);
    ResetDrawState(canvas);
    Color(canvas, 10, 200, 30);
    FillRect(canvas, 0, 0, 800, 600);
    grabbed = GrabBackBuffer(canvas, 0, 0, kWindowWidth, kWindowHeight);
  }
  EXPECT_EQ(Inked(grabbed), Box(0, 0, kWindowWidth, kWindowHeight)) << "rows of the picture lost";
  EXPECT_EQ(At(grabbed, 400, 599), (gltest::Rgb{10, 200, 30}));
  // The window's drawable is the target again afterwards.
  constexpr GLenum kFramebufferBinding = 0x8CA6;  // GL_FRAMEBUFFER_BINDING
  GLint bound = -1;
  glGetIntegerv(kFramebufferBinding, &bound);
  EXPECT_EQ(bound, 0);
}

}  // namespace
