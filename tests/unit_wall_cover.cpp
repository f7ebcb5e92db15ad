// The area the standing wall leaves open for the background: exactly the window minus the cells
// of standing bricks, in few rectangles, none overlapping.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "draw/draw.h"
#include "objects/bricks.h"
#include "objects/tints.h"
#include "tests/table.h"

namespace {

// At 80 x 30 a brick, the window is 10 columns by 20 rows of cells, so 20 rows of bricks hide it
// completely and further rows lie below the bottom edge.
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

// Only the size and the opaque flag are set, no pixels; the cover is worked out from these and the
// bricks' positions.
Image OpaqueBrick() {
  Image image;
  image.width = 80;
  image.height = 30;
  image.opaque = true;
  return image;
}

// The wall of `level` with the bricks at (column, row) for which `struck` holds struck (moved to
// their centres, as a strike leaves them) and those for which `gone` holds taken out.
BrickList WallOf(int32_t level, const std::function<bool(int32_t, int32_t)>& struck,
                 const std::function<bool(int32_t, int32_t)>& gone) {
  BrickList built, wall;
  Tints tints;
  BuildWall(built, level, tints);
  for (int32_t i = 0; i < built.Count(); ++i) {
    TBrick brick = built.At(i);
    // A built brick's x and y are its cell's top-left corner, so the division gives its column and
    // row. The brick at (240, 60) is column 3, row 2, and a strike moves it to (280, 75).
    const int32_t column = brick.x / 80, row = brick.y / 30;
    // A cell for which both predicates hold is left out, because this test comes first.
    if (gone(column, row)) continue;
    if (struck(column, row)) brick.hit = 1, brick.x += 40, brick.y += 15;
    wall.Append(brick);
  }
  return wall;
}

bool Never(int32_t, int32_t) {
  return false;
}

// Every window pixel must lie in exactly one of the open rectangles or the standing cells.
void ExpectExactCover(const BrickList& wall, const std::vector<PixelRect>& open) {
  // One counter per window pixel: 0 at the end is a gap that nothing would paint, 2 or more an
  // overlap.
  std::vector<int> count(static_cast<size_t>(kWidth) * kHeight, 0);
  // Clips to the window before counting, since the bricks of level 9 reach below row 599 and would
  // index past the end of `count`.
  const auto mark = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t j = std::max(y, 0); j < std::min(y + h, kHeight); ++j)
      for (int32_t i = std::max(x, 0); i < std::min(x + w, kWidth); ++i)
        ++count[static_cast<size_t>(j) * kWidth + i];
  };
  for (const PixelRect& r : open) {
    // An empty rectangle would add nothing to the counts, and `mark` would clip one that reaches
    // outside the window, so neither would show up in the pixel check below.
    EXPECT_GT(r.w, 0);
    EXPECT_GT(r.h, 0);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= kWidth && r.y + r.h <= kHeight)
        << r.x << "," << r.y << " " << r.w << "x" << r.h;
    mark(r.x, r.y, r.w, r.h);
  }
  // A struck brick no longer sits at its cell's corner and does not hide its cell, so that cell
  // has to come from the open rectangles.
  for (int32_t i = 0; i < wall.Count(); ++i)
    if (wall.At(i).hit == 0) mark(wall.At(i).x, wall.At(i).y, 80, 30);
  int wrong = 0;
  // `wrong` goes up for each bad pixel, but only the first five are described, so one misplaced
  // rectangle does not print thousands of messages. The last check gives the total.
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      if (count[static_cast<size_t>(y) * kWidth + x] != 1 && wrong++ < 5)
        ADD_FAILURE() << "pixel (" << x << "," << y << ") lies in "
                      << count[static_cast<size_t>(y) * kWidth + x]
                      << " of the open rectangles and standing bricks";
  EXPECT_EQ(wrong, 0);
}

struct Case {
  const char* name;
  // A function, so that the wall is built when its test runs and not while the table is being
  // initialized.
  std::function<BrickList()> wall;
  std::vector<PixelRect> open;
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

bool Column3Row2(int32_t c, int32_t r) {
  return c == 3 && r == 2;
}

// The rectangles are compared in order, from the top down. Level 1 has 7 rows, so its wall ends at
// 7 * 30 = 210 and leaves 390 rows open. Level 5 ends at 450, and its brick at column 4, row 13
// has its corner at (320, 390). Gaps merge downwards only while they span the same columns: column
// 9 open in rows 4 to 6 is one band of 90 rows, which stays apart from the full-width area that
// begins right below it.
const std::vector<Case> kCases = {
    {"a whole level-1 wall: one rectangle below it",
     [] { return WallOf(1, Never, Never); },
     {{0, 210, 800, 390}}},
    {"one struck brick opens its cell",
     [] { return WallOf(1, Column3Row2, Never); },
     {{240, 60, 80, 30}, {0, 210, 800, 390}}},
    {"a gone brick likewise",
     [] { return WallOf(1, Never, Column3Row2); },
     {{240, 60, 80, 30}, {0, 210, 800, 390}}},
    {"a column cleared from row 4 down joins nothing above, but is one band",
     [] { return WallOf(1, Never, [](int32_t c, int32_t r) { return c == 9 && r >= 4; }); },
     {{720, 120, 80, 90}, {0, 210, 800, 390}}},
    {"two holes side by side in one row are one rectangle",
     [] {
       return WallOf(
           1, [](int32_t c, int32_t r) { return r == 0 && (c == 0 || c == 1); }, Never);
     },
     {{0, 0, 160, 30}, {0, 210, 800, 390}}},
    {"the bottom row gone: the open area below grows up",
     [] { return WallOf(1, Never, [](int32_t, int32_t r) { return r == 6; }); },
     {{0, 180, 800, 420}}},
    {"level 8 hides the whole window", [] { return WallOf(8, Never, Never); }, {}},
    {"level 9 reaches past the bottom edge", [] { return WallOf(9, Never, Never); }, {}},
    {"the level-5 brick the waiting ball strikes",
     [] {
       return WallOf(
           5, [](int32_t c, int32_t r) { return c == 4 && r == 13; }, Never);
     },
     {{320, 390, 80, 30}, {0, 450, 800, 150}}},
    {"every brick struck: the frame that ends a level hides nothing",
     [] {
       return WallOf(
           1, [](int32_t, int32_t) { return true; }, Never);
     },
     {{0, 0, 800, 600}}},
    {"no bricks at all", [] { return BrickList{}; }, {{0, 0, 800, 600}}},
};

class WallCoverBands : public ::testing::TestWithParam<Case> {};

TEST_P(WallCoverBands, SameGapsMergeIntoBands) {
  const Case& c = GetParam();
  const BrickList wall = c.wall();
  const std::vector<PixelRect> open = AreaNotHiddenByWall(wall, OpaqueBrick(), kWidth, kHeight);
  EXPECT_EQ(open, c.open);
  // Checked apart from the table, so a wrong row in the table cannot pass along with an equally
  // wrong result.
  ExpectExactCover(wall, open);
}

INSTANTIATE_TEST_SUITE_P(Table, WallCoverBands, ::testing::ValuesIn(kCases), tables::RowName());

// No rectangles are listed here; only the exact cover is checked. With seed 0 the cell at column
// 5, row 0 matches both patterns (35 % 5 is 0, 15 % 7 is 1) and so is gone, not struck.
TEST(WallCover, ScatteredHolesAndStrikesLeaveExactlyTheRestOpen) {
  for (int32_t level : {1, 3, 8, 9}) {
    for (int32_t seed = 0; seed < 4; ++seed) {
      SCOPED_TRACE(testing::Message() << "level " << level << ", pattern " << seed);
      const BrickList wall = WallOf(
          level, [&](int32_t c, int32_t r) { return (c * 7 + r * 3 + seed) % 5 == 0; },
          [&](int32_t c, int32_t r) { return (c * 3 + r * 5 + seed * 2) % 7 == 1; });
      ExpectExactCover(wall, AreaNotHiddenByWall(wall, OpaqueBrick(), kWidth, kHeight));
    }
  }
}

// The same level-8 wall leaves nothing open when its picture is opaque, so the flag alone makes
// the difference here.
TEST(WallCover, APictureThatMayShowThroughHidesNothing) {
  Image seeThrough = OpaqueBrick();
  seeThrough.opaque = false;
  const std::vector<PixelRect> whole{{0, 0, 800, 600}};
  EXPECT_EQ(AreaNotHiddenByWall(WallOf(8, Never, Never), seeThrough, kWidth, kHeight), whole);
}

}  // namespace
