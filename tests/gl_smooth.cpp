// A window shown at a scale that is not whole: the frame, enlarged by the next whole number with
// every pixel a block and then smoothed down linearly to the shown size, as
// tests/smooth_reference.h computes it from the frame read back; on real OpenGL within 1 of 255 per
// channel, also when the picture has to be shown through textures of 256 x 256. Noise in every
// pixel, so a sample taken from the wrong place, a blur across a block's inside or a tile out of
// place shows far beyond that.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "draw/internal/gpu.h"
#include "tests/gl_fixture.h"
#include "tests/smooth_reference.h"
#include "tests/table.h"
#include "tools/headless_gl.h"

namespace {

using gltest::kWindowHeight;
using gltest::kWindowWidth;

// The integer weights' rounding; inside a block, and for a whole scale, the pixel itself.
constexpr int kTolerance = 1;

struct Case {
  std::string name;
  double scale;
  int32_t width, height, k;
  int32_t textureSide = 0;  // a cap on the textures' side, as a driver with a small limit has
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

class SmoothedFrame : public gltest::LargeDrawableTest,
                      public ::testing::WithParamInterface<Case> {};

TEST_P(SmoothedFrame, IsTheFrameInBlocksSmoothedDown) {
  const Case& c = GetParam();
  std::string error;
  large_ = HeadlessGl::Create(c.width, c.height, error);
  ASSERT_NE(large_, nullptr) << error;
  Canvas canvas(CanvasKind::kLive, kWindowWidth, kWindowHeight);
  canvas.SetDrawableScale(c.scale);
  ASSERT_EQ(canvas.shown(), (ShownSize{c.width, c.height, c.k, true}));
  ClearFrame(canvas);
  ResetDrawState(canvas);
  PixelBuffer noise{kWindowWidth, kWindowHeight,
                    std::vector<uint8_t>(kWindowWidth * kWindowHeight * 4)};
  std::srand(25);
  for (size_t i = 0; i < noise.rgba.size(); ++i)
    noise.rgba[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(std::rand());
  Image image = ImageFromPixels(canvas, noise);
  BlitImage(canvas, image, 0, 0);
  const PixelBuffer frame = GrabBackBuffer(canvas, 0, 0, kWindowWidth, kWindowHeight);
  const std::vector<uint8_t> want =
      smoothing::Reference(frame.rgba, frame.width, frame.height, c.width, c.height, c.k);

  gpu::CapTextureSide(c.textureSide);
  EnlargeFrame(canvas);
  gpu::CapTextureSide(0);
  std::vector<uint8_t> drawable(static_cast<size_t>(c.width) * c.height * 4);
  glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, drawable.data());
  int worst = 0;
  int32_t worstX = 0, worstY = 0, worstChannel = 0;
  for (int32_t y = 0; y < c.height; ++y)
    for (int32_t x = 0; x < c.width; ++x)
      for (int ch = 0; ch < 3; ++ch) {
        const int got = drawable[(static_cast<size_t>(c.height - 1 - y) * c.width + x) * 4 + ch];
        const int diff = std::abs(got - want[(static_cast<size_t>(y) * c.width + x) * 4 + ch]);
        if (diff > worst) {
          worst = diff;
          worstX = x, worstY = y, worstChannel = ch;
        }
      }
  EXPECT_LE(worst, kTolerance) << "worst at (" << worstX << ", " << worstY << ") channel "
                               << worstChannel;

  // The next frame draws and grabs as the frame's own again.
  FreeImage(canvas, image);
  ClearFrame(canvas);
  Color(canvas, 0, 0, 255);
  FillRect(canvas, 400, 300, 1, 1);
  EXPECT_EQ(Inked(GrabBackBuffer(canvas, 0, 0, kWindowWidth, kWindowHeight)), Box(400, 300, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Table, SmoothedFrame,
                         ::testing::ValuesIn(std::vector<Case>{
                             {"1.5: 1200 x 900 from 2", 1.5, 1200, 900, 2},
                             {"1.25: 1000 x 750 from 2", 1.25, 1000, 750, 2},
                             {"1.8: 1440 x 1080 from 2", 1.8, 1440, 1080, 2},
                             {"2.5: 2000 x 1500 from 3", 2.5, 2000, 1500, 3},
                             {"1.5 through textures of 256", 1.5, 1200, 900, 2, 256},
                             {"1.8 through textures of 256", 1.8, 1440, 1080, 2, 256}}),
                         tables::RowName());

}  // namespace
