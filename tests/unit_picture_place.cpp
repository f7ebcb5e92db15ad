// Where the picture goes in the drawable: a window's drawable is the picture; a full screen's
// shows the frame as large as fits in its own shape, by the rule of the shown size, centred.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "draw/picture_place.h"
#include "tests/table.h"

namespace {

// Checks PlacePicture for an 800 x 600 frame in two ways. A table gives exact results for chosen
// window scales and drawable sizes, including drawables that are unknown, too small or out of step
// with the scale. A sweep over many sizes then checks rules that hold whatever the numbers: fit,
// centring, shape and margins. The table pins down single answers, the sweep catches rounding
// slips between them.
struct PlaceCase {
  std::string name;
  double scale;
  int32_t drawableWidth, drawableHeight;
  // The expected result: shown width and height, the multiple of the frame it is made from, and a
  // flag that is false in the rows where the size is exactly that multiple; then the picture's
  // left and top offsets, and the drawable size reported back. That size differs from the one
  // passed in two rows: 0 x 0 and 3 x 2.
  PicturePlace place;
};
void PrintTo(const PlaceCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// Sizes go in steps of 4 x 3 pixels, which keeps the shape exact. For 1020 x 739 the height allows
// 246 steps and the width 255, so 246 steps give 984 x 738; the 36 spare columns put the left
// offset at 18, and the one spare row stays below.
const std::vector<PlaceCase> kPlaces = {
    {"a window at 1: the frame itself", 1.0, 800, 600, {{800, 600, 1, false}, 0, 0, 800, 600}},
    {"a window at 1.5: the whole drawable",
     1.5,
     1200,
     900,
     {{1200, 900, 2, true}, 0, 0, 1200, 900}},
    {"a window lowered to 1.245 to fit", 1.245, 996, 747, {{996, 747, 2, true}, 0, 0, 996, 747}},
    {"1600 x 1200: exactly twice, in blocks",
     1.0,
     1600,
     1200,
     {{1600, 1200, 2, false}, 0, 0, 1600, 1200}},
    {"1920 x 1080: 1440 x 1080 from twice, 240 black either side",
     1.0,
     1920,
     1080,
     {{1440, 1080, 2, true}, 240, 0, 1920, 1080}},
    {"1920 x 1080 from a window at 1.5: the same",
     1.5,
     1920,
     1080,
     {{1440, 1080, 2, true}, 240, 0, 1920, 1080}},
    {"1280 x 1024: 1280 x 960, 32 black above and below",
     1.0,
     1280,
     1024,
     {{1280, 960, 2, true}, 0, 32, 1280, 1024}},
    {"2560 x 1440: 1920 x 1440 from three times",
     1.0,
     2560,
     1440,
     {{1920, 1440, 3, true}, 320, 0, 2560, 1440}},
    {"3840 x 2160: 2880 x 2160 from four times",
     2.0,
     3840,
     2160,
     {{2880, 2160, 4, true}, 480, 0, 3840, 2160}},
    {"2400 x 1800 from a window at 2: three times, in blocks",
     2.0,
     2400,
     1800,
     {{2400, 1800, 3, false}, 0, 0, 2400, 1800}},
    {"1366 x 768: 1024 x 768", 1.0, 1366, 768, {{1024, 768, 2, true}, 171, 0, 1366, 768}},
    {"an odd margin: the spare pixel on the right",
     1.0,
     1921,
     1080,
     {{1440, 1080, 2, true}, 240, 0, 1921, 1080}},
    {"a tile of 1020 x 739: 984 x 738, a step, not 985 x 739",
     1.0,
     1020,
     739,
     {{984, 738, 2, true}, 18, 0, 1020, 739}},
    {"a turned monitor, 1080 x 1920", 1.0, 1080, 1920, {{1080, 810, 2, true}, 0, 555, 1080, 1920}},
    {"900 x 600: the frame itself, centred",
     1.0,
     900,
     600,
     {{800, 600, 1, false}, 50, 0, 900, 600}},
    {"1600 x 1201: twice, a black row below",
     1.0,
     1600,
     1201,
     {{1600, 1200, 2, false}, 0, 0, 1600, 1201}},
    {"not yet resized: the frame itself, never a crop of twice",
     2.0,
     800,
     600,
     {{800, 600, 1, false}, 0, 0, 800, 600}},
    {"smaller one way only: the largest step inside, centred",
     1.5,
     1920,
     800,
     {{1064, 798, 2, true}, 428, 1, 1920, 800}},
    {"a tile of 1920 x 1026 at 2: 1368 x 1026, not a crop",
     2.0,
     1920,
     1026,
     {{1368, 1026, 2, true}, 276, 0, 1920, 1026}},
    {"not known, 0 x 0: the window's picture", 1.5, 0, 0, {{1200, 900, 2, true}, 0, 0, 1200, 900}},
    {"a window held at 800 x 540: the whole frame at 720 x 540",
     1.0,
     800,
     540,
     {{720, 540, 1, true}, 40, 0, 800, 540}},
    {"a screen smaller than the frame: the frame smoothed down",
     1.0,
     640,
     480,
     {{640, 480, 1, true}, 0, 0, 640, 480}},
    {"smaller than one step: one step, counted as the drawable",
     1.0,
     3,
     2,
     {{4, 3, 1, true}, 0, 0, 4, 3}},
};

class PlacedPicture : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlacedPicture, IsAsLargeAsFitsAndCentred) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(PlacePicture(800, 600, c.scale, c.drawableWidth, c.drawableHeight), c.place);
}

// The prefix makes this suite Table/PlacedPicture, so it does not clash with the plain TEST below,
// which uses the name PlacedPicture without this fixture.
INSTANTIATE_TEST_SUITE_P(Table, PlacedPicture, ::testing::ValuesIn(kPlaces), tables::RowName());

// Over every screen from the frame's size to beyond 4K: the picture lies inside, its margins on
// opposite sides differ by at most a pixel, it comes within a step of two opposite sides (no
// larger step would fit), and it keeps the frame's shape exactly.
TEST(PlacedPicture, FillsEveryScreenOneWayAndIsCentredTheOther) {
  // The strides 7 and 13 share no factor with the 4 x 3 step or with 2, so the sweep meets every
  // remainder of a step and both odd and even margins.
  for (int32_t w = 800; w <= 4000; w += 7) {
    for (int32_t h = 600; h <= 2400; h += 13) {
      const PicturePlace p = PlacePicture(800, 600, 1.0, w, h);
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
      // Assertions that stop the test are used from here on, so a broken rule reports one size and
      // not thousands.
      ASSERT_EQ(p.drawableWidth, w);
      ASSERT_EQ(p.drawableHeight, h);
      ASSERT_LE(p.x + p.shown.width, w);
      ASSERT_LE(p.y + p.shown.height, h);
      // This is the right margin less the left one: at width 1921, 1921 - 1440 - 2 * 240 = 1.
      ASSERT_LE(std::abs(w - p.shown.width - 2 * p.x), 1);
      ASSERT_LE(std::abs(h - p.shown.height - 2 * p.y), 1);
      ASSERT_TRUE(w - p.shown.width < 4 || h - p.shown.height < 3)
          << p.shown.width << " x " << p.shown.height;
      ASSERT_EQ(p.shown.width * 3, p.shown.height * 4) << p.shown.width << " x " << p.shown.height;
      // The offsets alone cannot tell: 1600 x 1201 has a black row below although both are 0.
      ASSERT_EQ(p.hasMargins(), p.shown.width != w || p.shown.height != h);
    }
  }
}

}  // namespace
