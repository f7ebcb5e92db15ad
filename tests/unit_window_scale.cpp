// The window's scale: whole (the display's scale rounded, or the player's) or not (the display's
// own or the player's, in the frame's exact shape), lowered until the framed window fits the work
// area; the line that says so; and where the client area's corner goes at that scale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/window_scale.h"
#include "tests/table.h"

namespace {

// Windows 10's frame around a fixed window at 96 DPI (7-pixel borders, a 31-pixel caption with
// the top border) and at 192 DPI; openbox's stock theme.
constexpr FrameInsets kFrame96{7, 31, 7, 7};
// Left, top, right, bottom. Together they add 16 columns and 48 rows to the client area, the sums
// written out in the tables below.
constexpr FrameInsets kFrame192{8, 40, 8, 8};
// Adds 2 columns and 26 rows.
constexpr FrameInsets kOpenbox{1, 21, 1, 5};
// All zero: the client area alone has to fit the work area.
constexpr FrameInsets kNoFrame{};

struct ScaleCase {
  std::string name;
  double displayScale;
  // The player's scale from --scale; 0 means none was given, and the display's scale decides.
  double wanted;
  int32_t workWidth, workHeight;
  FrameInsets frame;
  // The whole scale expected.
  int32_t k;
};
void PrintTo(const ScaleCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// A half rounds up, 2.5 to 3 as well as 1.5 to 2. The result is held to 1..8 and then lowered
// until 800k x 600k plus the frame fits. Infinity becomes 8 and ends at 3 on 3840 x 2100: 4 would
// need 2400 + 38 rows, while 3 needs 1800 + 38. The player's scale replaces the display's but is
// lowered in the same way, and 1 stays even where it does not fit.
const std::vector<ScaleCase> kScales = {
    {"100 % on a 1366 x 768 laptop", 1.0, 0, 1366, 728, kFrame96, 1},
    {"125 % rounds down to 1", 1.25, 0, 1920, 1040, kFrame96, 1},
    {"150 % rounds up to 2 on a 4K screen", 1.5, 0, 3840, 2100, kFrame192, 2},
    {"149.9 % rounds down to 1", 1.499, 0, 3840, 2100, kFrame192, 1},
    {"175 % rounds to 2", 1.75, 0, 3840, 2100, kFrame192, 2},
    {"200 % on a 2048 x 1536 X screen", 2.0, 0, 2048, 1536, kOpenbox, 2},
    {"250 % rounds to 3 on a 3840 x 2400 laptop", 2.5, 0, 3840, 2340, kFrame192, 3},
    {"150 % on a 1920 x 1080 laptop: 2 does not fit, 1", 1.5, 0, 1920, 1040, kFrame192, 1},
    {"Xft.dpi 144 on 1024 x 768: 2 does not fit, 1", 1.5, 0, 1024, 768, kOpenbox, 1},
    {"300 % where only 2 fits", 3.0, 0, 2560, 1400, kFrame192, 2},
    {"exactly fits with the frame", 2.0, 0, 1600 + 16, 1200 + 48, kFrame192, 2},
    {"one row short for the frame", 2.0, 0, 1600 + 16, 1200 + 47, kFrame192, 1},
    {"one column short for the frame", 2.0, 0, 1600 + 15, 1200 + 48, kFrame192, 1},
    {"no frame known: the client area alone fits", 2.0, 0, 1600, 1200, kNoFrame, 2},
    {"the caption tips it", 2.0, 0, 1600, 1200, kOpenbox, 1},
    {"never below 1, even where 1 does not fit", 1.0, 0, 640, 480, kFrame96, 1},
    {"a scale below 1 is 1", 0.5, 0, 3840, 2100, kFrame96, 1},
    {"zero, a missing setting, is 1", 0.0, 0, 3840, 2100, kFrame96, 1},
    {"not a number is 1", std::nan(""), 0, 3840, 2100, kFrame96, 1},
    {"an absurd scale is 8 at most, then fitted", 100.0, 0, 20000, 20000, kFrame96, 8},
    {"infinity is 8 at most, then fitted", std::numeric_limits<double>::infinity(), 0, 3840, 2100,
     kFrame96, 3},
    {"--scale 1 on a 200 % display", 2.0, 1, 3840, 2100, kFrame192, 1},
    {"--scale 3 on a 100 % display", 1.0, 3, 3840, 2100, kFrame96, 3},
    {"--scale 4 lowered to what fits", 1.0, 4, 2560, 1400, kFrame96, 2},
    {"--scale 2 where nothing above 1 fits", 2.0, 2, 1366, 728, kFrame96, 1},
};

class WindowScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(WindowScale, IsTheRoundedScaleLoweredToFit) {
  const ScaleCase& c = GetParam();
  // 800 x 600 is the game's frame at scale 1, the size that every scale multiplies.
  const ScaleQuestion question{c.displayScale, c.wanted,     800,    600,
                               c.workWidth,    c.workHeight, c.frame};
  EXPECT_EQ(ChooseScale(question), c.k);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowScale, ::testing::ValuesIn(kScales), tables::RowName());

struct FitCase {
  std::string name;
  double displayScale;
  double wanted;
  int32_t workWidth, workHeight;
  FrameInsets frame;
  int32_t width, height;  // the client area
  double scale;
  std::string note;  // the line on standard error; empty: none
};
void PrintTo(const FitCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// The client area changes in steps of 4 x 3 pixels, 0.005 of scale, which keeps the shape exact.
// 100 / 96 asks for 833.3 columns, and the nearest step is 832 x 624. On 1024 x 768 with openbox,
// 768 - 26 leaves 742 rows, which hold 247 steps: 988 x 741, or 1.235. Rounding to a step gives no
// note, nor does a window kept at 1 that was asked for at 1; only a scale lowered to fit the work
// area does.
const std::vector<FitCase> kFits = {
    {"100 %: 800 x 600", 1.0, 0, 1920, 1040, kFrame96, 800, 600, 1.0, ""},
    {"150 % on a 1920 x 1080 laptop: 1200 x 900", 1.5, 0, 1920, 1040, kFrame192, 1200, 900, 1.5,
     ""},
    {"Xft.dpi 144 with openbox: 1200 x 900", 1.5, 0, 1920, 1080, kOpenbox, 1200, 900, 1.5, ""},
    {"125 %: 1000 x 750", 1.25, 0, 1920, 1040, kFrame96, 1000, 750, 1.25, ""},
    {"175 % on 2560 x 1440: 1400 x 1050", 1.75, 0, 2560, 1400, kFrame192, 1400, 1050, 1.75, ""},
    {"200 %: 1600 x 1200, whole", 2.0, 0, 2048, 1536, kOpenbox, 1600, 1200, 2.0, ""},
    {"a DPI of 100 takes the nearest step, 832 x 624", 100.0 / 96.0, 0, 1920, 1040, kFrame96, 832,
     624, 1.04, ""},
    {"exactly fits with the frame", 1.5, 0, 1200 + 16, 900 + 48, kFrame192, 1200, 900, 1.5, ""},
    {"one row short: the next step down, 4 x 3 less", 1.5, 0, 1200 + 16, 900 + 47, kFrame192, 1196,
     897, 1.495,
     "the display's scale 1.5 is shown at 1.495: 1200 x 900 and the window's frame do not fit the "
     "1216 x 947 work area"},
    {"200 % on 1920 x 1080: 1.65 fits", 2.0, 0, 1920, 1040, kFrame192, 1320, 990, 1.65,
     "the display's scale 2 is shown at 1.65: 1600 x 1200 and the window's frame do not fit the "
     "1920 x 1040 work area"},
    {"Xft.dpi 144 on 1024 x 768", 1.5, 0, 1024, 768, kOpenbox, 988, 741, 1.235,
     "the display's scale 1.5 is shown at 1.235: 1200 x 900 and the window's frame do not fit the "
     "1024 x 768 work area"},
    {"--scale 3 on 2560 x 1440", 1.0, 3, 2560, 1400, kFrame96, 1816, 1362, 2.27,
     "--scale 3 is shown at 2.27: 2400 x 1800 and the window's frame do not fit the 2560 x 1400 "
     "work area"},
    {"--scale 1.5 on a 100 % display", 1.0, 1.5, 1920, 1040, kFrame96, 1200, 900, 1.5, ""},
    {"--scale 1 on a 150 % display", 1.5, 1, 1920, 1040, kFrame96, 800, 600, 1.0, ""},
    {"never below 1, and no line, where 1 does not fit", 1.0, 0, 640, 480, kFrame96, 800, 600, 1.0,
     ""},
    {"a scale below 1 is 1", 0.5, 0, 1920, 1040, kFrame96, 800, 600, 1.0, ""},
    {"not a number is 1", std::nan(""), 0, 1920, 1040, kFrame96, 800, 600, 1.0, ""},
    {"an absurd scale is 8 at most, then fitted", 100.0, 0, 20000, 20000, kFrame96, 6400, 4800, 8.0,
     ""},
};

class WindowFitted : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitted, KeepsTheShapeAndSaysWhyItWasLowered) {
  const FitCase& c = GetParam();
  const ScaleQuestion question{c.displayScale, c.wanted,     800,    600,
                               c.workWidth,    c.workHeight, c.frame};
  const WindowFit fit = FitWindow(question);
  EXPECT_EQ(fit.width, c.width);
  EXPECT_EQ(fit.height, c.height);
  EXPECT_DOUBLE_EQ(fit.scale, c.scale);
  // The note needs both: the question tells whose scale was asked for and the work area it met,
  // the fit tells what came of it.
  EXPECT_EQ(LoweredNote(question, fit), c.note);
  // The client area is the frame shown at that scale, in the frame's shape.
  EXPECT_EQ(fit.width * 3, fit.height * 4);
  // Rounded, not truncated: a scale such as 1.235 has no exact binary value, so the product may
  // fall just short of the whole width.
  EXPECT_EQ(std::lround(800 * fit.scale), fit.width);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowFitted, ::testing::ValuesIn(kFits), tables::RowName());

// A Wayland window is sized in the compositor's units, each the output's scale in pixels: the fit
// comes down to a step both of whose sides are whole units, and never goes below the frame.
struct UnitCase {
  std::string name;
  double displayScale, wanted;
  int32_t workWidth, workHeight;
  FrameInsets frame;
  // Pixels in one of the compositor's units; it need not be whole.
  double unit;
  int32_t width, height;
  // True when the work area forced a smaller scale. Coming down only to reach whole units does not
  // count: --scale 1.125 goes from 900 x 675 to 896 x 672 and stays false.
  bool lowered;
};
void PrintTo(const UnitCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// Both sides must divide by the unit while the shape stays 4 x 3, so the steps grow: 8 x 6 pixels
// for a unit of 2, 12 x 9 for 3 and for 1.5. With the title bar, 1080 - 128 leaves 952 rows; the
// fit gives 1268 x 951, and the next step down with even sides is 1264 x 948, or 632 x 474 units.
// At 800 x 600 there is no room to go down, so a unit of 3 or 1.5 goes up instead, to 804 x 603.
const std::vector<UnitCase> kUnits = {
    {"scale 2 on 2048 x 1536: 1600 x 1200 as it is", 2.0, 0, 2048, 1536, kNoFrame, 2, 1600, 1200,
     false},
    {"scale 2 on 1920 x 1080 with a title bar: 951 rows are odd, 948 are not",
     2.0,
     0,
     1920,
     1080,
     {4, 80, 4, 48},
     2,
     1264,
     948,
     true},
    {"--scale 1.125 on a scale-2 output: 675 rows are odd, 672 are not", 2.0, 1.125, 3840, 2160,
     kNoFrame, 2, 896, 672, false},
    {"--scale 1.5 on a scale-2 output: 600 x 450 units", 2.0, 1.5, 3840, 2160, kNoFrame, 2, 1200,
     900, false},
    {"scale 1 never comes down further", 2.0, 0, 640, 480, kNoFrame, 2, 800, 600, true},
    {"a unit that 800 x 600 is no multiple of: the next step up", 3.0, 1, 3840, 2160, kNoFrame, 3,
     804, 603, false},
    {"scale 1.5 through the viewporter: 1200 x 900 are 800 x 600 units",
     1.5,
     0,
     1800,
     1350,
     {3, 60, 3, 36},
     1.5,
     1200,
     900,
     false},
    {"--scale 1 at 1.5: 533 1/3 units are none, 804 x 603 are 536 x 402", 1.5, 1, 1800, 1350,
     kNoFrame, 1.5, 804, 603, false},
    {"X11's unit of 1 changes nothing", 1.5, 0, 1024, 768, kFrame96, 1, 972, 729, true},
};

class WindowInUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(WindowInUnits, IsAWholeNumberOfUnitsInTheFramesShape) {
  const UnitCase& c = GetParam();
  const ScaleQuestion question{c.displayScale, c.wanted,     800,    600,
                               c.workWidth,    c.workHeight, c.frame};
  // Works on the result of FitWindow, so the work area has already been taken into account when
  // the units are.
  const WindowFit fit = InWholeUnits(question, FitWindow(question), c.unit);
  EXPECT_EQ(fit.width, c.width);
  EXPECT_EQ(fit.height, c.height);
  EXPECT_EQ(fit.lowered, c.lowered);
  // The scale has to follow the new width: one left over from FitWindow would no longer match the
  // client area.
  EXPECT_DOUBLE_EQ(fit.scale, fit.width / 800.0);
  EXPECT_EQ(fit.width * 3, fit.height * 4);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowInUnits, ::testing::ValuesIn(kUnits), tables::RowName());

TEST(HeldWindow, SaysWhatIsShownAndWhy) {
  // The height is what limits the picture here: 540 rows allow 540 * 4 / 3 = 720 columns of the
  // 800. The scale in the line is the shown width over the frame's, 720 / 800 = 0.9.
  const WindowFit fit{800, 600, 1.0, 1.0, false};
  EXPECT_EQ(HeldNote(800, 540, fit, 720, 540, 800),
            "the window manager holds the window at 800 x 540, not 800 x 600: the game is shown at "
            "0.9, 720 x 540");
  // The held window is wider than the one asked for but lower, and its height decides again: 1026
  // rows give 1368 columns, and 1368 / 800 = 1.71. The last argument stays 800, the frame's own
  // width, although the window asked for is 1600 wide.
  const WindowFit twice{1600, 1200, 2.0, 2.0, false};
  EXPECT_EQ(HeldNote(1920, 1026, twice, 1368, 1026, 800),
            "the window manager holds the window at 1920 x 1026, not 1600 x 1200: the game is "
            "shown at 1.71, 1368 x 1026");
}

struct CornerCase {
  std::string name;
  double scale;
  FrameInsets frame;
  ClientCorner corner;
};
void PrintTo(const CornerCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// The offset of 32 is multiplied by the scale and rounded, 32 * 1.235 = 39.52 to 40. Each axis is
// then raised to at least the frame's left or top inset, so that the border and the caption do not
// start outside the work area: at scale 1 a caption of 40 moves y from 32 to 40 and leaves x
// alone.
const std::vector<CornerCase> kCorners = {
    {"k = 1 at 96 DPI: today's (32, 32)", 1, kFrame96, {32, 32}},
    {"k = 2: (64, 64)", 2, kFrame192, {64, 64}},
    {"k = 3: (96, 96)", 3, kFrame192, {96, 96}},
    {"k = 1 at 192 DPI: down until the caption fits", 1, kFrame192, {32, 40}},
    {"a caption of exactly 32: unchanged", 1, {7, 32, 7, 7}, {32, 32}},
    {"a wide left border moves it right too", 1, {40, 50, 40, 40}, {40, 50}},
    {"no frame: at the offset", 2, kNoFrame, {64, 64}},
    {"1.5: (48, 48)", 1.5, kOpenbox, {48, 48}},
    {"1.25: (40, 40)", 1.25, kFrame96, {40, 40}},
    {"1.235: rounded to (40, 40)", 1.235, kOpenbox, {40, 40}},
};

class ClientCornerAtScale : public ::testing::TestWithParam<CornerCase> {};

TEST_P(ClientCornerAtScale, LeavesTheFrameOnTheWorkArea) {
  const CornerCase& c = GetParam();
  // The size of the work area is not passed here, so this result may still overhang on the right
  // or at the bottom; KeepOnWorkArea deals with that.
  EXPECT_EQ(CornerAtScale(32, 32, c.scale, c.frame), c.corner);
}

INSTANTIATE_TEST_SUITE_P(Table, ClientCornerAtScale, ::testing::ValuesIn(kCorners),
                         tables::RowName());

struct OnWorkCase {
  std::string name;
  // The client area's corner as proposed; `kept` is where it ends up.
  ClientCorner corner;
  int32_t width, height, workWidth, workHeight;
  FrameInsets frame;
  ClientCorner kept;
};
void PrintTo(const OnWorkCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// The client area's far edges plus the right and bottom insets may touch the work area's edges but
// not pass them. For 988 x 741 on 1024 x 768 that leaves x at most 1024 - 988 - 1 = 35 and y at
// most 768 - 741 - 5 = 22. Where the window is too large for both ends, the left and top insets
// win: 640 - 800 - 7 is negative, so x becomes 7, and y likewise 31.
const std::vector<OnWorkCase> kOnWork = {
    {"room to spare: where it was", {48, 48}, 1200, 900, 1920, 1080, kOpenbox, {48, 48}},
    {"fitted to 1024 x 768: moved up and left", {40, 40}, 988, 741, 1024, 768, kOpenbox, {35, 22}},
    {"right up to the edge: where it was", {40, 40}, 983, 723, 1024, 768, kOpenbox, {40, 40}},
    {"a window wider than the work area keeps its border on it",
     {32, 32},
     800,
     600,
     640,
     480,
     kFrame96,
     {7, 31}},
};

class KeptOnWorkArea : public ::testing::TestWithParam<OnWorkCase> {};

TEST_P(KeptOnWorkArea, EndsInsideItWithItsFrame) {
  const OnWorkCase& c = GetParam();
  // Only the work area and the insets matter to these cases. The window's size is passed on its
  // own, since at most scales it is not the 800 x 600 given here.
  const ScaleQuestion question{1.0, 0, 800, 600, c.workWidth, c.workHeight, c.frame};
  EXPECT_EQ(KeepOnWorkArea(c.corner, c.width, c.height, question), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Table, KeptOnWorkArea, ::testing::ValuesIn(kOnWork), tables::RowName());

}  // namespace
