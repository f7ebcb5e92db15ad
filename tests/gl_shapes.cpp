// Rectangles and ovals: the pixels they cover, under the transform, each blended once.
#include <cmath>
#include <vector>

#include "tests/gl_fixture.h"

namespace {

using namespace gltest;

class ShapeTest : public GlTest {};

struct RectCase {
  float x, y, w, h;
  PixelSet covered;
};

TEST_F(ShapeTest, FillRectCoversItsPixelsExactlyOnce) {
  const RectCase cases[] = {{10, 20, 30, 5, Box(10, 20, 30, 5)},
                            {0, 0, 1, 1, Box(0, 0, 1, 1)},
                            {790, 590, 20, 20, Box(790, 590, 10, 10)},
                            {-5, -5, 10, 7, Box(0, 0, 5, 2)},
                            {0, 0, 800, 600, Box(0, 0, 800, 600)},
                            {300, 200, 0, 10, {}},
                            // negative sizes run the other way from (x, y)
                            {400, 300, -3, -2, Box(397, 298, 3, 2)}};
  for (const RectCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    ClearFrame(canvas());
    Alpha(canvas(), 0.5f);  // the two triangles of a quad must not both blend its diagonal
    FillRect(canvas(), c.x, c.y, c.w, c.h);
    const PixelBuffer window = Window();
    EXPECT_EQ(Inked(window), c.covered);
    size_t notOnce = 0;
    for (const auto& [x, y] : c.covered) notOnce += !(At(window, x, y) == Rgb{127, 127, 127});
    EXPECT_EQ(notOnce, 0u);
  }
}

TEST_F(ShapeTest, RotationTurnsClockwiseAndScaleActsAlongTheShapesOwnAxes) {
  SetDrawRotation(canvas(), 90.0f);
  FillRect(canvas(), 100, 100, 10, 1);  // own x axis runs down the screen, own y to the left
  ResetDrawState(canvas());
  SetDrawScale(canvas(), 2.0f, 3.0f);
  FillRect(canvas(), 10, 10, 3, 2);
  SetDrawScale(canvas(), -1.0f, 1.0f);
  FillRect(canvas(), 50, 10, 5, 1);
  SetDrawScale(canvas(), 1.0f, 1.0f);
  SetDrawRotation(canvas(), 180.0f);
  FillRect(canvas(), 200, 200, 4, 3);
  PixelSet expected = Box(99, 100, 1, 10);
  for (const PixelSet& part : {Box(10, 10, 6, 6), Box(45, 10, 5, 1), Box(196, 197, 4, 3)})
    expected.insert(part.begin(), part.end());
  EXPECT_EQ(Inked(Window()), expected);
}

struct SidesCase {
  float w, h;
  int32_t sides;
};

TEST(OvalSidesTest, SumOfRadiiTruncatedAtLeastTwelveMultipleOfFour) {
  const SidesCase cases[] = {{20, 20, 20},    {4, 4, 12},      {30, 16, 20}, {0, 0, 12},
                             {-20, -20, 20},  {50, 10, 28},    {25, 24, 24}, {26, 24, 24},
                             {23.9f, 24, 20}, {200, 200, 200}, {NAN, 5, 12}};
  for (const SidesCase& c : cases) EXPECT_EQ(OvalSides(c.w, c.h), c.sides) << c.w << " x " << c.h;
}

// +1 inside, -1 outside, 0 too close to an edge to say.
int InsidePolygon(const std::vector<std::pair<double, double>>& v, double px, double py) {
  int sign = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const auto [ax, ay] = v[i];
    const auto [bx, by] = v[(i + 1) % v.size()];
    const double cross = ((bx - ax) * (py - ay) - (by - ay) * (px - ax)) /
                         std::hypot(bx - ax, by - ay);  // signed distance from the edge
    if (std::fabs(cross) < 1e-3) return 0;
    const int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return -1;
    sign = s;
  }
  return 1;
}

// The N-gon inscribed in the box's ellipse, first vertex at the middle of the right side,
// going counter-clockwise on the screen, scaled about (x, y).
std::vector<std::pair<double, double>> OvalPolygon(double x, double y, double w, double h,
                                                   int sides, double scale) {
  std::vector<std::pair<double, double>> v;
  const double pi = std::acos(-1.0);
  for (int k = 0; k < sides; ++k) {
    const double t = 2 * pi * k / sides;
    v.push_back(
        {x + scale * (w / 2 + std::cos(t) * w / 2), y + scale * (h / 2 - std::sin(t) * h / 2)});
  }
  return v;
}

void ExpectMatchesPolygon(const PixelSet& inked,
                          const std::vector<std::pair<double, double>>& poly) {
  size_t wrong = 0, checked = 0;
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      const int inside = InsidePolygon(poly, x + 0.5, y + 0.5);
      if (inside == 0) continue;
      ++checked;
      wrong += (inside > 0) != (inked.count({x, y}) > 0);
    }
  }
  EXPECT_EQ(wrong, 0u) << "of " << checked << " pixels";
}

TEST_F(ShapeTest, TwentyByTwentyOvalIsASymmetricTwentyGonInsideItsBox) {
  Alpha(canvas(), 0.5f);
  FillOval(canvas(), 100, 100, 20, 20);
  const PixelBuffer window = Window();
  const PixelSet inked = Inked(window);
  ASSERT_FALSE(inked.empty());
  PixelSet mirrored, flipped, transposed;
  for (const auto& [x, y] : inked) {
    EXPECT_TRUE(x >= 100 && x < 120 && y >= 100 && y < 120) << x << "," << y;
    EXPECT_EQ(At(window, x, y), (Rgb{127, 127, 127})) << x << "," << y;
    mirrored.insert({219 - x, y});
    flipped.insert({x, 219 - y});
    transposed.insert({y, x});
  }
  EXPECT_EQ(mirrored, inked);
  EXPECT_EQ(flipped, inked);
  EXPECT_EQ(transposed, inked);
  ExpectMatchesPolygon(inked, OvalPolygon(100, 100, 20, 20, 20, 1));
}

// Ten times larger the polygon's corners show: a vertex sits at the middle of the right side,
// where an edge would leave the last column empty.
TEST_F(ShapeTest, OvalFirstVertexIsAtTheMiddleOfTheRightSide) {
  SetDrawScale(canvas(), 10.0f, 10.0f);
  FillOval(canvas(), 300, 200, 20, 20);
  const PixelSet inked = Inked(Window());
  EXPECT_TRUE(inked.count({499, 299}));
  EXPECT_TRUE(inked.count({499, 300}));
  EXPECT_FALSE(inked.count({499, 290}));
  ExpectMatchesPolygon(inked, OvalPolygon(300, 200, 20, 20, 20, 10));
}

TEST_F(ShapeTest, WideOvalIsTheTwentyGonOfItsEllipse) {
  FillOval(canvas(), 50.0f, 60.0f, 30.0f, 16.0f);
  SetDrawScale(canvas(), 8.0f, 8.0f);
  FillOval(canvas(), 200.0f, 200.0f, 30.0f, 16.0f);
  const PixelSet inked = Inked(Window());
  PixelSet small, large;
  for (const auto& p : inked) (p.first < 150 ? small : large).insert(p);
  ExpectMatchesPolygon(small, OvalPolygon(50, 60, 30, 16, 20, 1));
  ExpectMatchesPolygon(large, OvalPolygon(200, 200, 30, 16, 20, 8));
}

}  // namespace
