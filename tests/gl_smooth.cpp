// A window shown at a scale that is not whole: the frame, enlarged by the next whole number with
// every pixel a block and then smoothed down linearly to the shown size, as computed here from the
// frame read back; on real OpenGL within 2 of 255 per channel (the texture filter's weights are
// 8-bit fractions, applied once along each axis). Noise in every pixel, so a sample taken from the
// wrong place or a blur across a block's inside shows far beyond that.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/gl_fixture.h"
#include "tests/table.h"
#include "tools/headless_gl.h"

namespace {

using gltest::kWindowHeight;
using gltest::kWindowWidth;

constexpr int kTolerance = 2;

// The definition, one axis: shown pixel i samples the frame enlarged k times (nearest: pixel
// p / k) linearly at its centre; returns the two frame pixels and the second one's weight.
struct Taps {
  int32_t a, b;
  double weight;
};
Taps TapsAt(int32_t i, int32_t shown, int32_t size, int32_t k) {
  const int32_t big = size * k;
  const double at = (i + 0.5) * big / shown - 0.5;
  const double below = std::floor(at);
  const auto clampBig = [&](double p) { return std::clamp(static_cast<int32_t>(p), 0, big - 1); };
  return {clampBig(below) / k, clampBig(below + 1) / k, at - below};
}

// The frame as drawn (RGBA, top row first), as it should be shown at width x height from blocks of k.
std::vector<uint8_t> Reference(const PixelBuffer& frame, int32_t width, int32_t height, int32_t k) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int32_t y = 0; y < height; ++y) {
    const Taps ty = TapsAt(y, height, frame.height, k);
    for (int32_t x = 0; x < width; ++x) {
      const Taps tx = TapsAt(x, width, frame.width, k);
      for (int c = 0; c < 3; ++c) {
        const auto at = [&](int32_t px, int32_t py) {
          return static_cast<double>(frame.rgba[(static_cast<size_t>(py) * frame.width + px) * 4 + c]);
        };
        const double top = at(tx.a, ty.a) * (1 - tx.weight) + at(tx.b, ty.a) * tx.weight;
        const double bottom = at(tx.a, ty.b) * (1 - tx.weight) + at(tx.b, ty.b) * tx.weight;
        rgb[(static_cast<size_t>(y) * width + x) * 3 + c] =
            static_cast<uint8_t>(std::lround(top * (1 - ty.weight) + bottom * ty.weight));
      }
    }
  }
  return rgb;
}

struct Case {
  std::string name;
  double scale;
  int32_t width, height, k;
};
void PrintTo(const Case& row, std::ostream* out) { tables::PrintRow(row, out); }

class SmoothedFrame : public gltest::LargeDrawableTest, public ::testing::WithParamInterface<Case> {};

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
  PixelBuffer noise{kWindowWidth, kWindowHeight, std::vector<uint8_t>(kWindowWidth * kWindowHeight * 4)};
  std::srand(25);
  for (size_t i = 0; i < noise.rgba.size(); ++i) noise.rgba[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(std::rand());
  Image image = ImageFromPixels(canvas, noise);
  BlitImage(canvas, image, 0, 0);
  const PixelBuffer frame = GrabBackBuffer(canvas, 0, 0, kWindowWidth, kWindowHeight);
  const std::vector<uint8_t> want = Reference(frame, c.width, c.height, c.k);

  EnlargeFrame(canvas);
  std::vector<uint8_t> drawable(static_cast<size_t>(c.width) * c.height * 4);
  glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, drawable.data());
  int worst = 0;
  int32_t worstX = 0, worstY = 0, worstChannel = 0;
  for (int32_t y = 0; y < c.height; ++y)
    for (int32_t x = 0; x < c.width; ++x)
      for (int ch = 0; ch < 3; ++ch) {
        const int got = drawable[(static_cast<size_t>(c.height - 1 - y) * c.width + x) * 4 + ch];
        const int diff = std::abs(got - want[(static_cast<size_t>(y) * c.width + x) * 3 + ch]);
        if (diff > worst) {
          worst = diff;
          worstX = x, worstY = y, worstChannel = ch;
        }
      }
  EXPECT_LE(worst, kTolerance) << "worst at (" << worstX << ", " << worstY << ") channel " << worstChannel;

  // The next frame draws and grabs as the frame's own again.
  FreeImage(canvas, image);
  ClearFrame(canvas);
  Color(canvas, 0, 0, 255);
  FillRect(canvas, 400, 300, 1, 1);
  EXPECT_EQ(Inked(GrabBackBuffer(canvas, 0, 0, kWindowWidth, kWindowHeight)), Box(400, 300, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Table, SmoothedFrame,
                         ::testing::ValuesIn(std::vector<Case>{{"1.5: 1200 x 900 from 2", 1.5, 1200, 900, 2},
                                                               {"1.25: 1000 x 750 from 2", 1.25, 1000, 750, 2},
                                                               {"1.8: 1440 x 1080 from 2", 1.8, 1440, 1080, 2},
                                                               {"2.5: 2000 x 1500 from 3", 2.5, 2000, 1500, 3}}),
                         tables::RowName());

}  // namespace
