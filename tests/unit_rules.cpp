// The pure rules of play: rectangles, points in bricks, the bounce, the probes, tints, the fade.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "draw/draw.h"
#include "objects/background.h"
#include "objects/bat_ball.h"
#include "objects/bricks.h"
#include "objects/tints.h"
#include "tests/table.h"

namespace {

// Checks the game's geometry, collisions, tints, wall layout, fade and movement against exact
// numbers, mostly by running tables of cases through the real functions. Each test builds its own
// objects and shares only constant tables, so the tests can run in any order. The geometry depends
// on three sizes that recur in the numbers: bricks of 80 x 30, a ball of 20 x 20 and a bat of 110
// x 20. Only the size of the image made here is set, because the rules that take it are checked
// for position and not for pixels.
Image BrickSized() {
  Image image;
  image.width = 80;
  image.height = 30;
  return image;
}

// Edges are inclusive: a rectangle from 0 with width 10 meets one starting at 10, but not one at
// 11. The last two rows are the bat with its top at 580 and a ball whose bottom edge is at 581,
// then at 574.
TEST(RectsOverlap, TouchingCountsAndAGapDoesNot) {
  struct Case {
    int32_t a[4], b[4];
    bool overlap;
  };
  const std::vector<Case> cases = {
      {{0, 0, 10, 10}, {10, 10, 5, 5}, true},  // corners touch
      {{0, 0, 10, 10}, {11, 0, 5, 5}, false},  // one pixel apart
      {{0, 0, 10, 10}, {-5, 10, 5, 5}, true},  // touches the bottom-left corner
      {{0, 0, 10, 10}, {-6, 0, 5, 5}, false},
      {{0, 0, 10, 10}, {0, -6, 5, 5}, false},
      {{0, 0, 10, 10}, {2, 2, 3, 3}, true},  // inside
      {{345, 580, 110, 20}, {380, 561, 20, 20}, true},
      {{345, 580, 110, 20}, {380, 554, 20, 20}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectsOverlap(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]),
              c.overlap)
        << c.b[0] << "," << c.b[1];
    // Swapping the rectangles must give the same answer, so callers may pass them in either order.
    EXPECT_EQ(RectsOverlap(c.b[0], c.b[1], c.b[2], c.b[3], c.a[0], c.a[1], c.a[2], c.a[3]),
              c.overlap);
  }
}

// Unlike RectsOverlap, the test is strict on all four sides, so a point on the border shared by
// two bricks belongs to neither.
TEST(PointInImage, BorderIsOutside) {
  const Image brick = BrickSized();
  struct Case {
    int32_t px, py;
    bool inside;
  };
  const std::vector<Case> cases = {
      {1, 1, true},   {79, 29, true},  {0, 10, false},  {80, 10, false},
      {40, 0, false}, {40, 30, false}, {-1, 10, false}, {40, 15, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PointInImage(brick, 0, 0, c.px, c.py), c.inside) << c.px << "," << c.py;
  // The handle plays no part.
  Image centred = brick;
  // With a centred handle the image at (320, 390) would span x 280 to 360 and miss (390, 400). The
  // point still counts as inside because the position is taken as the top-left corner.
  CentreImageHandle(centred);
  EXPECT_TRUE(PointInImage(centred, 320, 390, 390, 400));
  EXPECT_FALSE(PointInImage(centred, 320, 390, 400, 410));
}

// The new dx is the ball's centre minus the bat's centre, divided by 14. In the first row that is
// (380 + 10) - (345 + 55) = -10, giving -0.714. Truncation affects only the overlap test: at ballX
// -0.5 the speed still comes from the fractional position, 9.5 - 55 = -45.5.
TEST(BatBounce, SidewaysSpeedFromTheCentresAndTruncationTowardZero) {
  struct Case {
    float batX, ballX, ballY, dy;
    bool bounces;
    float dx;
  };
  const std::vector<Case> cases = {
      {345, 380, 561, 7, true, -0.71428573f},  // the first bounce after a launch
      {345, 380, 554, 7, false, 0},            // bottom edge 574 above the bat
      {100, 80, 565, 7, true,
       static_cast<float>(-65.0 / 14.0)},  // right edge on the bat's left edge
      {100, 79, 565, 7, false, 0},
      {0, -0.5f, 565, 7, true, static_cast<float>(-45.5 / 14.0)},   // counts as x = 0
      {0, -20.5f, 565, 7, true, static_cast<float>(-65.5 / 14.0)},  // -20, not -21: still touching
      {690, 780, 565, -7, true, static_cast<float>(45.0 / 14.0)},  // turns dy whichever way it goes
  };
  for (const Case& c : cases) {
    TBat bat = TBat::Create();
    bat.x = c.batX;
    TBall ball = TBall::Create();
    ball.x = c.ballX, ball.y = c.ballY, ball.dy = c.dy;
    BounceBallOffBat(bat, ball);
    // A miss must leave both speeds alone; dx is expected to be 0 there because a newly created
    // ball has no sideways speed.
    EXPECT_EQ(ball.dy, c.bounces ? -c.dy : c.dy) << c.ballX;
    EXPECT_EQ(ball.dx, c.dx) << c.ballX;
  }
}

// One ball against one brick, with the state expected afterwards. A scoring hit also moves the
// brick by half its image size, (40, 15), as the last two fields show.
struct ProbeCase {
  const char* name;
  float ballX, ballY;
  int32_t brickX, brickY;
  uint8_t hit;
  float dx, dy;  // after the test, from dx = 3, dy = 7
  int32_t scored;
  int32_t brickXAfter, brickYAfter;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as ProbeCase.
void PrintTo(const ProbeCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// The probes are the middles of the ball's four sides. In the first row the bottom middle is (110,
// 25), inside the brick at (80, 20), so dy turns. In the sixth both top and bottom middles are
// inside, yet dy turns once, and the right middle (55, 18) lies in the moved brick without turning
// dx. The waiting ball's bottom middle (390, 420) and right middle (400, 410) fall on brick
// borders and so hit nothing.
const std::vector<ProbeCase> kProbeCases = {
    {"bottom middle inside", 100, 5, 80, 20, 0, 3, -7, 1, 120, 35},
    {"top middle inside", 100, 45, 80, 30, 0, 3, -7, 1, 120, 45},
    {"right middle only", 65, 35, 80, 30, 0, -3, 7, 1, 120, 45},
    {"left middle only", 155, 35, 80, 30, 0, -3, 7, 1, 120, 45},
    {"already struck", 100, 5, 80, 20, 1, 3, 7, 0, 80, 20},
    {"struck vertically, moved rectangle holds a side probe", 35, 8, 0, 0, 0, 3, -7, 1, 40, 15},
    {"waiting ball on the border of rows 13 and 14", 380, 400, 320, 420, 0, 3, 7, 0, 320, 420},
    {"waiting ball on the border of columns 4 and 5", 380, 400, 400, 390, 0, 3, 7, 0, 400, 390},
    {"waiting ball inside column 4 row 13", 380, 400, 320, 390, 0, 3, -7, 1, 360, 405},
};

class BallProbes : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(BallProbes, OneBrickTurnsOneComponentAtMostOnce) {
  const ProbeCase& c = GetParam();
  const Image brick = BrickSized();
  TBall ball = TBall::Create();
  ball.x = c.ballX, ball.y = c.ballY, ball.dx = 3, ball.dy = 7;
  TBrick b;
  b.x = c.brickX, b.y = c.brickY, b.hit = c.hit;
  int32_t score = 0;
  ProbeBallAgainstBrick(ball, b, brick, score);
  EXPECT_EQ(ball.dx, c.dx);
  EXPECT_EQ(ball.dy, c.dy);
  EXPECT_EQ(score, c.scored);
  // A scoring hit marks the brick as struck, which keeps it from scoring again; otherwise the flag
  // stays as it was.
  EXPECT_EQ(b.hit, c.scored == 1 ? 1 : c.hit);
  EXPECT_EQ(b.x, c.brickXAfter);
  EXPECT_EQ(b.y, c.brickYAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, BallProbes, ::testing::ValuesIn(kProbeCases), tables::RowName());

// Pins the fixed starting state and the order of draws, red before green. An extra draw or a
// swapped order would change these pairs.
TEST(Tints, FirstDrawsAreTheSameOnEveryRun) {
  Tints tints;
  const std::vector<std::pair<int32_t, int32_t>> expected = {{102, 166}, {111, 164}, {107, 165},
                                                             {113, 171}, {104, 178}, {120, 179}};
  for (const auto& [r, g] : expected) {
    const TBrick brick = TBrick::Create(0, 0, tints);
    EXPECT_EQ(brick.r, r);
    EXPECT_EQ(brick.g, g);
    EXPECT_EQ(brick.b, 255);
  }
}

TEST(Tints, SchrageStepMatchesWideArithmetic) {
  Tints tints;
  int64_t wide = Tints::kStart;
  for (int i = 0; i < 100000; ++i) {
    // The product stays near 10^14 at most, so it fits in 64 bits and gives a plain reference for
    // the generator's own step.
    wide = wide * 48271 % 2147483647;
    ASSERT_EQ(tints.Step(), wide) << i;
  }
}

TEST(Tints, DrawsStayInTheirRanges) {
  Tints tints;
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    const int32_t v = tints.Between(90, 120);
    ASSERT_GE(v, 90);
    ASSERT_LE(v, 120);
    // Both ends of the range must turn up, which catches an off-by-one that the bounds checks
    // alone would let through.
    sawLow |= v == 90, sawHigh |= v == 120;
  }
  EXPECT_TRUE(sawLow && sawHigh);
}

// There are ten columns and 5 + 2 x level rows: level 4 has 13 rows, so 130 bricks, ending at 13 x
// 30 = 390.
TEST(Wall, ColumnByColumnWithTwoMoreRowsEachLevel) {
  struct Case {
    int32_t level, bricks, bottom;
  };
  for (const Case& c :
       std::vector<Case>{{1, 70, 210}, {4, 130, 390}, {5, 150, 450}, {9, 230, 690}}) {
    BrickList bricks;
    Tints tints;
    BuildWall(bricks, c.level, tints);
    ASSERT_EQ(bricks.Count(), c.bricks);
    const int32_t rows = c.bricks / 10;
    EXPECT_EQ(bricks.At(1).x, 0);  // column-major: the second brick is below the first
    EXPECT_EQ(bricks.At(1).y, 30);
    EXPECT_EQ(bricks.At(rows).x, 80);  // then column 1 from the top
    EXPECT_EQ(bricks.At(rows).y, 0);
    EXPECT_EQ(bricks.At(c.bricks - 1).x, 720);
    EXPECT_EQ(bricks.At(c.bricks - 1).y + 30, c.bottom);
  }
}

// A struck brick, drawn on a dark canvas, updated frame by frame until it leaves the list.
TEST(HitAnimation, FadeTakes51UpdatesDrawnFromRotation0ToAbout1163_9) {
  Canvas canvas(CanvasKind::kDark, 800, 600);
  Image image = BrickSized();
  BrickList bricks;
  Tints tints;
  TBrick struck = TBrick::Create(40, 15, tints);
  struck.hit = 1;
  bricks.Append(struck);
  bricks.Append(TBrick::Create(0, 30, tints));
  std::vector<float> drawnRotation, drawnAlpha;
  int32_t updates = 0;
  // The cap of 100 ends the loop if the brick never leaves the list.
  while (bricks.Count() == 2 && updates < 100) {
    // Values are recorded before the walk, since after the last update index 0 already holds the
    // neighbour.
    drawnRotation.push_back(bricks.At(0).rotation);
    drawnAlpha.push_back(bricks.At(0).alpha);
    bricks.Walk([&](TBrick& b) { b.Update(canvas, image, bricks); });
    ++updates;
  }
  EXPECT_EQ(updates, 51);
  EXPECT_EQ(drawnRotation.front(), 0.0f);
  EXPECT_EQ(drawnAlpha.front(), 1.0f);
  EXPECT_FLOAT_EQ(drawnRotation[1], 1.0f);
  EXPECT_FLOAT_EQ(drawnRotation[2], 2.1f);
  EXPECT_FLOAT_EQ(drawnAlpha[1], 0.98f);
  // Each turn is 1.1 times the one before, so after 50 updates the rotation is (1.1^50 - 1) / 0.1,
  // about 1163.9. Alpha drops by 0.02 each time, but float rounding leaves a tiny positive rest
  // after 50 updates, which is why a 51st is needed.
  EXPECT_NEAR(drawnRotation.back(), 1163.9f, 0.05f);
  EXPECT_GT(drawnAlpha.back(), 0.0f);
  EXPECT_LT(drawnAlpha.back(), 1e-6f);
  // The standing neighbour is untouched and still listed.
  ASSERT_EQ(bricks.Count(), 1);
  EXPECT_EQ(bricks.At(0).y, 30);
  EXPECT_EQ(bricks.At(0).hit, 0);
}

TEST(BrickList, WalkGoesOnAfterTheCurrentBrickRemovesItselfAndKeepsItAlive) {
  BrickList bricks;
  Tints tints;
  for (int32_t i = 0; i < 5; ++i) bricks.Append(TBrick::Create(0, 30 * i, tints));
  std::vector<int32_t> seen;
  bricks.Walk([&](TBrick& b) {
    // Two neighbours in a row are removed, so the walk must find its next brick correctly even
    // when that one is about to go too.
    if (b.y == 30 || b.y == 60) bricks.Remove(b);
    seen.push_back(b.y);  // still readable after its removal
  });
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 30, 60, 90, 120}));
  ASSERT_EQ(bricks.Count(), 3);
  EXPECT_EQ(bricks.At(1).y, 90);
  // Removing a brick that is not in the list changes nothing; a copy is not the same brick.
  const TBrick copy = bricks.At(0);
  bricks.Remove(copy);
  EXPECT_EQ(bricks.Count(), 3);
}

TEST(Background, TurnsATenthADegreeAndStandsStillAt2To21) {
  TBG bg;
  for (int i = 0; i < 3600; ++i) bg.Update();
  // The angle is not wrapped at 360, and adding 0.1 in float 3600 times drifts by about 0.01.
  EXPECT_NEAR(bg.angle, 360.01f, 0.005f);
  EXPECT_NE(bg.angle, 360.0f);
  bg.angle = 0.0f;
  int64_t frames = 0;
  // Starting before at -1 lets the loop begin with the angle at 0. It ends once an update leaves
  // the angle unchanged: at 2^21 neighbouring floats are 0.25 apart, so adding 0.1 rounds back to
  // the same value. The frame limit stops a run that never settles.
  for (float before = -1.0f; before != bg.angle && frames < 30000000; ++frames) {
    before = bg.angle;
    bg.Update();
  }
  // The last Update changed nothing; the one before it reached 2^21.
  EXPECT_EQ(bg.angle, 2097152.0f);
  // The last counted frame is the one that changed nothing, so it is subtracted.
  EXPECT_EQ(frames - 1, 18073720);
}

TEST(Bat, ClampedToTheWindow) {
  // Stands in for the keyboard, with flags the test can flip between updates.
  struct Keys final : KeyQueries {
    bool left = false, right = false;
    bool KeyHeld(int32_t code) override {
      return (code == kKeyLeft && left) || (code == kKeyRight && right);
    }
    int32_t KeyPresses(int32_t) override { return 0; }
  } keys;
  TBat bat = TBat::Create();
  keys.left = true;
  // The bat moves 7 per update: 345 - 49 x 7 = 2, and the next step would reach -5, so it stops at
  // 0.
  for (int i = 0; i < 49; ++i) bat.Update(keys);
  EXPECT_EQ(bat.x, 2.0f);
  bat.Update(keys);
  EXPECT_EQ(bat.x, 0.0f);
  keys.left = false, keys.right = true;
  // 98 x 7 = 686, and one more step would give 693, past the limit of 800 - 110 = 690.
  for (int i = 1; i <= 98; ++i) bat.Update(keys);
  EXPECT_EQ(bat.x, 686.0f);
  bat.Update(keys);
  EXPECT_EQ(bat.x, 690.0f);
  keys.left = true;  // both held: no move
  bat.x = 300.0f;
  bat.Update(keys);
  EXPECT_EQ(bat.x, 300.0f);
}

}  // namespace
