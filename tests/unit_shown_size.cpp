// The picture at any size: a whole scale makes blocks, any other enlarges by the next whole number
// and smooths down; each shown pixel samples the frame sharply, blending only across a block's
// edge.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "draw/shown_size.h"
#include "tests/table.h"

namespace {

struct SizeCase {
  std::string name;
  double scale;
  ShownSize shown;
};
void PrintTo(const SizeCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

const std::vector<SizeCase> kSizes = {
    {"1: the frame itself", 1.0, {800, 600, 1, false}},
    {"2: blocks of 2 x 2, nothing smoothed", 2.0, {1600, 1200, 2, false}},
    {"3: blocks of 3 x 3", 3.0, {2400, 1800, 3, false}},
    {"1.5: 1200 x 900 smoothed from twice", 1.5, {1200, 900, 2, true}},
    {"1.25: 1000 x 750 smoothed from twice", 1.25, {1000, 750, 2, true}},
    {"1.75: 1400 x 1050 smoothed from twice", 1.75, {1400, 1050, 2, true}},
    {"1.8, a 1080-row screen: 1440 x 1080 from twice", 1.8, {1440, 1080, 2, true}},
    {"2.5: 2000 x 1500 smoothed from three times", 2.5, {2000, 1500, 3, true}},
    {"just above 1: smoothed from twice", 1.01, {808, 606, 2, true}},
    {"144 / 96 read a hair short of 2 is 2", 2.0 - 1e-9, {1600, 1200, 2, false}},
    {"a phone's third: smoothed down from the frame", 1.0 / 3.0, {267, 200, 1, true}},
    {"a half: 400 x 300 smoothed down", 0.5, {400, 300, 1, true}},
    {"zero is 1", 0.0, {800, 600, 1, false}},
    {"negative is 1", -2.0, {800, 600, 1, false}},
    {"not a number is 1", std::nan(""), {800, 600, 1, false}},
    {"infinity is 1", std::numeric_limits<double>::infinity(), {800, 600, 1, false}},
};

class ShownAt : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ShownAt, IsBlocksOrSmoothedFromTheNextWholeNumber) {
  const SizeCase& c = GetParam();
  EXPECT_EQ(ShowAt(800, 600, c.scale), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ShownAt, ::testing::ValuesIn(kSizes), tables::RowName());

// Four frame pixels shown as six, from blocks of two (eight): pixels 0 and 3 of the enlarged frame
// are whole, and the two block edges that fall inside a shown pixel blend it half and half.
TEST(SampleAt, FourPixelsShownAsSixBlendOnlyTheBlockEdges) {
  const std::vector<std::pair<int32_t, double>> want = {{0, 0.0}, {0, 0.5}, {1, 0.0},
                                                        {2, 0.0}, {2, 0.5}, {3, 0.0}};
  for (int32_t i = 0; i < 6; ++i) {
    const AxisSample got = SampleAt(i, 6, 4, 2);
    EXPECT_EQ(got.first, want[i].first) << "shown pixel " << i;
    EXPECT_NEAR(got.weight, want[i].second, 1e-12) << "shown pixel " << i;
  }
}

TEST(SampleAt, AWholeScaleIsBlocksWithNoBlend) {
  for (int32_t i = 0; i < 1600; ++i) {
    const AxisSample got = SampleAt(i, 1600, 800, 2);
    ASSERT_EQ(got.first, i / 2) << "shown pixel " << i;
    ASSERT_EQ(got.weight, 0.0) << "shown pixel " << i;
  }
}

struct SharpCase {
  std::string name;
  int32_t size, shown, blocks;
};
void PrintTo(const SharpCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

const std::vector<SharpCase> kSharp = {
    {"800 as 1200 from 2", 800, 1200, 2}, {"600 as 900 from 2", 600, 900, 2},
    {"800 as 1000 from 2", 800, 1000, 2}, {"600 as 1050 from 2", 600, 1050, 2},
    {"600 as 1080 from 2", 600, 1080, 2}, {"800 as 2000 from 3", 800, 2000, 3},
    {"800 as 808 from 2", 800, 808, 2},
};

class SharpSamples : public ::testing::TestWithParam<SharpCase> {};

// Shown larger than the frame: every frame pixel is the larger part of at least one shown pixel, in
// order, and each edge between two frame pixels is blended into at most one shown pixel.
TEST_P(SharpSamples, LoseNoPixelAndBlendEachEdgeOnceAtMost) {
  const SharpCase& c = GetParam();
  std::vector<int32_t> leading(c.size, 0), blended(c.size, 0);
  int32_t last = 0;
  for (int32_t i = 0; i < c.shown; ++i) {
    const AxisSample s = SampleAt(i, c.shown, c.size, c.blocks);
    ASSERT_GE(s.first, last) << "shown pixel " << i << " goes back";
    ASSERT_LT(s.first, c.size);
    ASSERT_GE(s.weight, 0.0);
    ASSERT_LT(s.weight, 1.0);
    last = s.first;
    leading[s.weight < 0.5 ? s.first : s.first + 1] += 1;
    if (s.weight > 0.0) blended[s.first] += 1;
  }
  for (int32_t p = 0; p < c.size; ++p) {
    EXPECT_GE(leading[p], 1) << "frame pixel " << p << " leads no shown pixel";
    EXPECT_LE(blended[p], 1) << "the edge after frame pixel " << p << " blurs over " << blended[p];
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SharpSamples, ::testing::ValuesIn(kSharp), tables::RowName());

}  // namespace
