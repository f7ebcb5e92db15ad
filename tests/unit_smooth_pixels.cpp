// The frame smoothed to its shown size from pixels read back: within 1 of the definition
// (tests/smooth_reference.h) in every channel, and exactly the frame's pixel wherever nothing is
// mixed, for noise frames at sizes that mix on both axes, on one, down from the frame, and at
// edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "draw/internal/smooth_pixels.h"
#include "tests/smooth_reference.h"
#include "tests/table.h"

namespace {

struct Case {
  std::string name;
  int32_t width, height;
  double scale;
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

class SmoothedPixels : public ::testing::TestWithParam<Case> {};

TEST_P(SmoothedPixels, AreTheDefinitionsWithinOne) {
  const Case& c = GetParam();
  const ShownSize shown = ShowAt(c.width, c.height, c.scale);
  ASSERT_TRUE(shown.smoothed);
  std::vector<uint8_t> frame(static_cast<size_t>(c.width) * c.height * 4);
  std::srand(7);
  for (uint8_t& byte : frame) byte = static_cast<uint8_t>(std::rand());
  const std::vector<uint8_t> want =
      smoothing::Reference(frame, c.width, c.height, shown.width, shown.height, shown.blocks);

  std::vector<uint8_t> got{1, 2, 3};  // left over from before: replaced, not appended to
  SmoothPixels(frame, c.width, c.height, shown, got);
  ASSERT_EQ(got.size(), want.size());
  for (int32_t y = 0; y < shown.height; ++y) {
    const smoothing::Taps ty = smoothing::TapsAt(y, shown.height, c.height, shown.blocks);
    for (int32_t x = 0; x < shown.width; ++x) {
      const smoothing::Taps tx = smoothing::TapsAt(x, shown.width, c.width, shown.blocks);
      const bool copied = tx.a == tx.b && ty.a == ty.b;
      for (int ch = 0; ch < 4; ++ch) {
        const size_t i = (static_cast<size_t>(y) * shown.width + x) * 4 + ch;
        const int diff = std::abs(got[i] - want[i]);
        ASSERT_LE(diff, copied ? 0 : 1) << "at (" << x << ", " << y << ") channel " << ch;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SmoothedPixels,
                         ::testing::ValuesIn(std::vector<Case>{
                             {"1.5 from 2, a mix every third row and column", 40, 30, 1.5},
                             {"1.8 from 2, weights in ninths", 50, 30, 1.8},
                             {"1.25 from 2", 16, 12, 1.25},
                             {"2.5 from 3", 20, 16, 2.5},
                             {"3.3 from 4", 9, 7, 3.3},
                             {"one row: only columns mix", 33, 1, 1.5},
                             {"one column: only rows mix", 1, 33, 1.5},
                             {"a half: down from the frame itself", 40, 30, 0.5},
                             {"the whole frame at 1.5", 800, 600, 1.5}}),
                         tables::RowName());

}  // namespace
