// Lines: exactly the pixels from the start to the end pixel, each drawn once, on any driver.
#include <cmath>
#include <cstdlib>
#include <map>

#include "tests/gl_fixture.h"

namespace {

using namespace gltest;

class LineTest : public GlTest {};

// The pixels of a horizontal, vertical or 45-degree line, both ends included.
PixelSet StraightLine(int x1, int y1, int x2, int y2) {
  const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  const int sx = (x2 > x1) - (x2 < x1);
  const int sy = (y2 > y1) - (y2 < y1);
  PixelSet set;
  for (int k = 0; k <= steps; ++k) set.insert({x1 + k * sx, y1 + k * sy});
  return set;
}

struct StraightCase {
  int x1, y1, x2, y2;
  size_t pixels;
};

TEST_F(LineTest, GameLineColoursEveryPixelFromStartToEndOnce) {
  const StraightCase cases[] = {{0, 0, 80, 0, 81},     {5, 5, 5, 5, 1},        {0, 29, 79, 29, 80},
                                {79, 0, 79, 29, 30},   {0, 0, 0, 30, 31},      {50, 40, 40, 40, 11},
                                {30, 5, 30, 0, 6},     {10, 10, 20, 20, 11},   {20, 20, 10, 10, 11},
                                {100, 50, 90, 60, 11}, {799, 599, 795, 595, 5}};
  for (const StraightCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
    ClearFrame(canvas());
    Alpha(canvas(), 0.5f);  // a pixel drawn twice would come out 191, not 127
    Line(canvas(), c.x1, c.y1, c.x2, c.y2);
    const PixelBuffer window = Window();
    const PixelSet expected = StraightLine(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(expected.size(), c.pixels);
    EXPECT_EQ(Inked(window), expected);
    for (const auto& [x, y] : expected) EXPECT_EQ(At(window, x, y), (Rgb{127, 127, 127}));
  }
}

TEST_F(LineTest, WithoutLastPixelTheEndPixelStaysUntouched) {
  StrokeLine(canvas(), 0, 0, 80, 0, 0);
  StrokeLine(canvas(), 200, 300, 200, 290, 0);
  StrokeLine(canvas(), 400, 400, 400, 400, 0);  // nothing at all
  PixelSet expected = StraightLine(0, 0, 79, 0);
  const PixelSet up = StraightLine(200, 300, 200, 291);
  expected.insert(up.begin(), up.end());
  EXPECT_EQ(Inked(Window()), expected);
}

// Any slope: one pixel per step along the longer axis, from the start pixel to the end pixel,
// each within half a pixel of the true line, drawn once.
TEST_F(LineTest, SlopedLinesStepAlongTheLongerAxisAndStayOnTheLine) {
  const int lines[][4] = {{0, 100, 10, 103},
                          {300, 300, 250, 317},
                          {600, 10, 607, 90},
                          {700, 500, 690, 400},
                          {20, 590, 60, 560}};
  for (const auto& l : lines) {
    SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3]);
    ClearFrame(canvas());
    Alpha(canvas(), 0.5f);
    Line(canvas(), l[0], l[1], l[2], l[3]);
    const PixelBuffer window = Window();
    const PixelSet inked = Inked(window);
    const bool xMajor = std::abs(l[2] - l[0]) >= std::abs(l[3] - l[1]);
    const int length = std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1]));
    EXPECT_EQ(inked.size(), static_cast<size_t>(length + 1));
    EXPECT_TRUE(inked.count({l[0], l[1]}));
    EXPECT_TRUE(inked.count({l[2], l[3]}));
    std::map<int, int> perStep;
    for (const auto& [x, y] : inked) {
      EXPECT_EQ(At(window, x, y), (Rgb{127, 127, 127}));
      ++perStep[xMajor ? x : y];
      // Distance along the minor axis from the ideal line through the pixel centres.
      const double t = xMajor ? double(x - l[0]) / (l[2] - l[0]) : double(y - l[1]) / (l[3] - l[1]);
      const double ideal = xMajor ? l[1] + t * (l[3] - l[1]) : l[0] + t * (l[2] - l[0]);
      EXPECT_LE(std::fabs((xMajor ? y : x) - ideal), 0.5) << x << "," << y;
    }
    EXPECT_EQ(perStep.size(), static_cast<size_t>(length + 1));
  }
}

TEST_F(LineTest, LinesFollowTheTransform) {
  SetDrawRotation(canvas(), 90.0f);  // own x axis turns to +y
  StrokeLine(canvas(), 100, 100, 110, 100, 1);
  SetDrawRotation(canvas(), 0.0f);
  SetDrawScale(canvas(), 3.0f, 1.0f);
  StrokeLine(canvas(), 300, 200, 304, 200, 1);
  PixelSet expected = StraightLine(100, 100, 100, 110);
  const PixelSet scaled = StraightLine(300, 200, 312, 200);
  expected.insert(scaled.begin(), scaled.end());
  EXPECT_EQ(Inked(Window()), expected);
}

TEST_F(LineTest, LinesFarOutsideTheWindowDrawOnlyTheirVisiblePart) {
  Line(canvas(), -1000000, 10, 1000000, 10);
  StrokeLine(canvas(), 5, -1e30f, 5, 1e30f, 1);
  PixelSet expected = StraightLine(0, 10, kWindowWidth - 1, 10);
  const PixelSet column = StraightLine(5, 0, 5, kWindowHeight - 1);
  expected.insert(column.begin(), column.end());
  EXPECT_EQ(Inked(Window()), expected);
}

}  // namespace
