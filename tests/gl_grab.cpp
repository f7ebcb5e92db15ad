// Reading the back buffer: top row first, any rectangle, the same bytes glReadPixels gives.
#include <GL/gl.h>

#include "tests/gl_fixture.h"

namespace {

using namespace gltest;

class GrabTest : public GlTest {
 protected:
  // Forty overlapping 60 x 45 rectangles, placed by k alone so each run draws the same. The lowest
  // starts at y below 500, so all lie inside the window.
  void DrawSomeColours() {
    const int32_t colours[][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {200, 100, 50}};
    for (int32_t k = 0; k < 40; ++k) {
      const int32_t* c = colours[k % 4];
      Color(canvas(), c[0], c[1], c[2] - k);
      FillRect(canvas(), static_cast<float>(k * 17 % 700), static_cast<float>(k * 29 % 500), 60,
               45);
    }
  }
};

TEST_F(GrabTest, RowZeroIsTheTopRowOfTheRectangle) {
  FillRect(canvas(), 0, 0, kWindowWidth, 2);  // the top two rows only
  const PixelBuffer whole = Window();
  EXPECT_EQ(At(whole, 0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(whole, 799, 1), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(whole, 0, 2), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(whole, 0, 599), (Rgb{0, 0, 0}));
  // Starts at the top edge, so its rows 0 and 1 are white and row 2 is the first black one; 3 x 4
  // pixels of 4 bytes make the 48.
  const PixelBuffer part = GrabBackBuffer(canvas(), 5, 0, 3, 4);
  ASSERT_EQ(part.width, 3);
  ASSERT_EQ(part.height, 4);
  ASSERT_EQ(part.rgba.size(), 48u);
  EXPECT_EQ(At(part, 2, 1), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(part, 0, 2), (Rgb{0, 0, 0}));
}

// Checked against GL itself, so a fault in GrabBackBuffer cannot hide behind the other tests.
TEST_F(GrabTest, SameBytesAsGlReadPixelsTurnedTopDownWithOpaqueAlpha) {
  DrawSomeColours();
  const int32_t x = 37, y = 11, w = 100, h = 50;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
  // GL counts rows from the bottom: the rectangle's lowest row, y = 60, is GL row 600 - 11 - 50 =
  // 539 and comes back first.
  glReadPixels(x, kWindowHeight - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const PixelBuffer grabbed = GrabBackBuffer(canvas(), x, y, w, h);
  // Must hold before the loop, which indexes both buffers by the same size.
  ASSERT_EQ(grabbed.rgba.size(), bottomUp.size());
  size_t wrong = 0, distinct = 0;
  for (int32_t row = 0; row < h; ++row) {
    for (int32_t column = 0; column < w; ++column) {
      const uint8_t* want = &bottomUp[(static_cast<size_t>(h - 1 - row) * w + column) * 4];
      const uint8_t* got = &grabbed.rgba[(static_cast<size_t>(row) * w + column) * 4];
      // Alpha is held to 255, whatever GL returned for it.
      wrong += got[0] != want[0] || got[1] != want[1] || got[2] != want[2] || got[3] != 255;
      distinct += want[0] != 0 || want[1] != 0 || want[2] != 0;
    }
  }
  EXPECT_EQ(wrong, 0u);
  // The rectangle for k = 1, at (17, 29), alone covers 40 x 32 = 1280 pixels here.
  EXPECT_GT(distinct, 1000u);  // the rectangle really holds drawn pixels
}

TEST_F(GrabTest, PartsOutsideTheWindowComeBackBlack) {
  // White everywhere, so black in a grab can only come from outside the window.
  FillRect(canvas(), 0, 0, kWindowWidth, kWindowHeight);
  const PixelBuffer corner = GrabBackBuffer(canvas(), 790, 590, 20, 20);
  ASSERT_EQ(corner.rgba.size(), 1600u);
  EXPECT_EQ(Inked(corner), Box(0, 0, 10, 10));
  // Window pixel (0, 0) lands at (3, 2) in the grab, leaving 2 x 2 pixels inside.
  const PixelBuffer before = GrabBackBuffer(canvas(), -3, -2, 5, 4);
  EXPECT_EQ(Inked(before), Box(3, 2, 2, 2));
  const PixelBuffer empty = GrabBackBuffer(canvas(), 10, 10, 0, -4);
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, 0);
  EXPECT_TRUE(empty.rgba.empty());
}

}  // namespace
