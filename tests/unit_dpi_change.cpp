// A change of DPI as its two messages see it: the size answered before the change is the size the
// change applies, chosen for the monitor the window goes to, and the rectangle Windows suggests is
// taken when it has that size. Rows: the old and the new monitor (work area, DPI), where the window
// is when asked, the DPI it changes to, the player's --scale (0 for none), and the scale and
// client area the window takes there, whole or not.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/platform/win32/dpi_change.h"
#include "tests/table.h"

namespace {

// The caption and borders of Windows 10's fixed frame at 96 DPI (8, 31, 8, 8), grown with the DPI
// and rounded down as Windows' metrics are: 12, 46, 12, 12 at 144.
FrameInsets InsetsAt(uint32_t dpi) {
  const auto at = [dpi](int32_t pixels) {
    return static_cast<int32_t>(pixels * static_cast<int64_t>(dpi) / 96);
  };
  return {at(8), at(31), at(8), at(8)};
}

struct Case {
  std::string name;
  MonitorArea from;
  MonitorArea to;
  ScreenRect window;  // the frame when Windows asks, already mostly on `to`
  uint32_t dpi;
  double wanted;  // --scale, 0 for the display's
  double scale;   // the scale the window takes on `to`
  int32_t clientWidth, clientHeight;
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

const MonitorArea kLaptop{{0, 0, 1366, 768}, {0, 0, 1366, 728}, 96};
const MonitorArea k4kRight{{1366, 0, 5206, 2160}, {1366, 0, 5206, 2112}, 192};
const MonitorArea k1080At150{{1366, 0, 3286, 1080}, {1366, 0, 3286, 1020}, 144};
const ScreenRect kOnTheRight{1300, 40, 2116, 679};

const std::vector<Case> kCases = {
    {"1366x768 at 100 percent to 4K at 200 percent: scale 2", kLaptop, k4kRight, kOnTheRight, 192,
     0, 2, 1600, 1200},
    {"4K at 200 percent back to 1366x768 at 100 percent: scale 1",
     k4kRight,
     kLaptop,
     {500, 40, 2132, 1310},
     96,
     0,
     1,
     800,
     600},
    {"to a 1920x1080 at 150 percent: 1.5, 1200x900", kLaptop, k1080At150, kOnTheRight, 144, 0, 1.5,
     1200, 900},
    {"to a 2560x1440 at 150 percent: 1.5, not 2",
     kLaptop,
     {{1366, 0, 3926, 1440}, {1366, 0, 3926, 1392}, 144},
     kOnTheRight,
     144,
     0,
     1.5,
     1200,
     900},
    {"to a 1920x1080 at 125 percent: 1.25",
     kLaptop,
     {{1366, 0, 3286, 1080}, {1366, 0, 3286, 1030}, 120},
     kOnTheRight,
     120,
     0,
     1.25,
     1000,
     750},
    {"to a 2560x1440 at 175 percent: 1.75",
     kLaptop,
     {{1366, 0, 3926, 1440}, {1366, 0, 3926, 1384}, 168},
     kOnTheRight,
     168,
     0,
     1.75,
     1400,
     1050},
    {"to a 1920x1080 at 175 percent: 1.75 lowered to the 321 steps of 4x3 that fit under the "
     "caption",
     kLaptop,
     {{1366, 0, 3286, 1080}, {1366, 0, 3286, 1032}, 168},
     kOnTheRight,
     168,
     0,
     1.605,
     1284,
     963},
    {"to a 4K above at 200 percent",
     kLaptop,
     {{-1000, -2160, 2840, 0}, {-1000, -2160, 2840, -40}, 192},
     {100, -500, 916, 139},
     192,
     0,
     2,
     1600,
     1200},
    {"the laptop's own scale changed to 200 percent: the largest that fits, 1.08",
     kLaptop,
     {{0, 0, 1366, 768}, {0, 0, 1366, 728}, 192},
     {32, 32, 848, 671},
     192,
     0,
     1.08,
     864,
     648},
    {"--scale 1.25 kept on a 4K at 200 percent", kLaptop, k4kRight, kOnTheRight, 192, 1.25, 1.25,
     1000, 750},
    {"--scale 3 on a 1920x1080 at 150 percent: lowered to what fits", kLaptop, k1080At150,
     kOnTheRight, 144, 3, 1.6, 1280, 960},
};

class DpiChange : public ::testing::TestWithParam<Case> {};

TEST_P(DpiChange, AppliesTheSizeItAnswered) {
  const Case& c = GetParam();
  const std::vector<MonitorArea> monitors = {c.from, c.to};
  // WM_GETDPISCALEDSIZE: the monitor the window goes to, and the frame there.
  const MonitorArea* destination = DpiDestination(monitors, c.window, c.dpi);
  ASSERT_NE(destination, nullptr);
  EXPECT_EQ(destination->work, c.to.work);
  const SizeRequest game{800, 600, c.wanted};
  const FramedSize answered = FrameAtDpi(game, c.dpi, destination->work, InsetsAt(c.dpi));
  EXPECT_DOUBLE_EQ(answered.scale, c.scale);
  EXPECT_EQ(answered.clientWidth, c.clientWidth);
  EXPECT_EQ(answered.clientHeight, c.clientHeight);
  // Windows suggests a rectangle of the answered size near the pointer; WM_DPICHANGED looks up the
  // monitor again from it and applies what was answered.
  const ScreenRect suggested{c.window.left, c.window.top, c.window.left + answered.width,
                             c.window.top + answered.height};
  const MonitorArea* landed = DpiDestination(monitors, suggested, c.dpi);
  ASSERT_NE(landed, nullptr);
  const FramedSize fresh = FrameAtDpi(game, c.dpi, landed->work, InsetsAt(c.dpi));
  const FramedSize applied = SizeToApply(DpiAnswer{c.dpi, answered}, c.dpi, fresh);
  EXPECT_EQ(applied, answered);
  const ScreenRect placed =
      PlaceAfterDpiChange(applied, suggested, landed->work, Placing::kSettled);
  EXPECT_EQ(placed.right - placed.left, answered.width);
  EXPECT_EQ(placed.bottom - placed.top, answered.height);
  const FrameInsets insets = InsetsAt(c.dpi);
  EXPECT_EQ(answered.width, insets.left + c.clientWidth + insets.right);
  EXPECT_EQ(answered.height, insets.top + c.clientHeight + insets.bottom);
  // The whole window on the work area it was fitted to.
  EXPECT_LE(answered.width, landed->work.right - landed->work.left);
  EXPECT_LE(answered.height, landed->work.bottom - landed->work.top);
}

INSTANTIATE_TEST_SUITE_P(Table, DpiChange, ::testing::ValuesIn(kCases), tables::RowName());

// At the start the window is fitted to the primary monitor from Windows' own numbers (its DPI, its
// work area, the frame at that DPI); where that lowers the scale, one line says what and why.
TEST(DpiFitNote, SaysWhatWasAskedAndWhatIsShown) {
  const ScreenRect work{0, 0, 1920, 1032};
  const ScaleQuestion display = QuestionAtDpi({800, 600, 0}, 168, work, InsetsAt(168));
  EXPECT_EQ(LoweredNote(display, FitWindow(display)),
            "the display's scale 1.75 is shown at 1.605: 1400 x 1050 and the window's frame do not "
            "fit the "
            "1920 x 1032 work area");
  const ScaleQuestion player = QuestionAtDpi({800, 600, 2.5}, 96, work, InsetsAt(96));
  EXPECT_EQ(LoweredNote(player, FitWindow(player)),
            "--scale 2.5 is shown at 1.655: 2000 x 1500 and the window's frame do not fit the 1920 "
            "x 1032 work area");
  const ScaleQuestion fits = QuestionAtDpi({800, 600, 0}, 144, work, InsetsAt(144));
  EXPECT_EQ(LoweredNote(fits, FitWindow(fits)), "");
}

// An answer kept for one DPI is not applied to a change to another; without an answer (Windows
// before 10 1703 does not ask) the new monitor's own frame is applied.
TEST(DpiChangeAnswer, AppliesOnlyAnAnswerForThatDpi) {
  const FramedSize answered{2, 1600, 1200, 1616, 1262}, fresh{1, 800, 600, 816, 639};
  EXPECT_EQ(SizeToApply(DpiAnswer{192, answered}, 192, fresh), answered);
  EXPECT_EQ(SizeToApply(DpiAnswer{144, answered}, 192, fresh), fresh);
  EXPECT_EQ(SizeToApply(std::nullopt, 192, fresh), fresh);
}

// Where the window goes after a change of DPI: the suggested rectangle when it has the size, else
// only its top-left corner; settled, the caption then ends on the work area; mid-drag it stays
// under the pointer, and the end of the move fits it as a settled change would. The drag rows are a
// 2560 x 1440 monitor at 100 % beside a 1920 x 1080 one at 150 % to its right.
struct PlaceCase {
  std::string name;
  ScreenRect suggested;
  Placing placing;
  ScreenRect placed;
};
void PrintTo(const PlaceCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

const ScreenRect k4kWork{1366, 0, 5206, 2112};
const FramedSize k4kSize{2, 1600, 1200, 1616, 1262};
const ScreenRect k1080Work{2560, 0, 4480, 1040};
const FramedSize k1080Size{1.5, 1200, 900, 1224, 958};

const std::vector<PlaceCase> kPlaceCases = {
    {"the suggestion at the size is taken",
     {1400, 100, 3016, 1362},
     Placing::kSettled,
     {1400, 100, 3016, 1362}},
    {"a suggestion of another size gives its corner",
     {1400, 100, 2216, 739},
     Placing::kSettled,
     {1400, 100, 3016, 1362}},
    {"a caption above the work area comes down",
     {1400, -50, 3016, 1212},
     Placing::kSettled,
     {1400, 0, 3016, 1262}},
    {"mid-drag the suggestion stays under the pointer, past the work area's bottom",
     {2400, 300, 3624, 1258},
     Placing::kMidDrag,
     {2400, 300, 3624, 1258}},
    {"mid-drag a suggestion of another size still gives its corner alone",
     {2400, 300, 3216, 939},
     Placing::kMidDrag,
     {2400, 300, 3624, 1258}},
    {"the same window once the move has ended: up onto the work area",
     {2400, 300, 3624, 1258},
     Placing::kSettled,
     {2400, 82, 3624, 1040}},
};

class DpiChangePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(DpiChangePlace, PlacesTheFrame) {
  const PlaceCase& c = GetParam();
  const bool on4k = c.suggested.left < 2000;
  EXPECT_EQ(PlaceAfterDpiChange(on4k ? k4kSize : k1080Size, c.suggested, on4k ? k4kWork : k1080Work,
                                c.placing),
            c.placed);
}

INSTANTIATE_TEST_SUITE_P(Table, DpiChangePlace, ::testing::ValuesIn(kPlaceCases),
                         tables::RowName());

// The monitor full screen covers: the one the window is on, as the displays are after a change.
struct CoverCase {
  std::string name;
  std::vector<MonitorArea> monitors;
  ScreenRect window;
  ScreenRect covered;
};
void PrintTo(const CoverCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

const MonitorArea kMain{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96};
const MonitorArea kRight{{1920, 0, 4480, 1440}, {1920, 0, 4480, 1400}, 144};
const MonitorArea kMainLowered{{0, 0, 1280, 720}, {0, 0, 1280, 680}, 96};
const MonitorArea kLeftAdded{{-2560, 0, 0, 1440}, {-2560, 0, 0, 1400}, 96};

const std::vector<CoverCase> kCoverCases = {
    {"the window's own monitor", {kMain, kRight}, {40, 40, 856, 679}, {0, 0, 1920, 1080}},
    {"across two, the one it covers most",
     {kMain, kRight},
     {1500, 100, 2724, 1058},
     {1920, 0, 4480, 1440}},
    {"full screen on the right, the right monitor's resolution changed",
     {kMain, {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, 96}},
     {1920, 0, 4480, 1440},
     {1920, 0, 3840, 1080}},
    {"its monitor unplugged: the nearest one left",
     {kMain},
     {1920, 0, 4480, 1440},
     {0, 0, 1920, 1080}},
    {"the main monitor lowered to 1280 x 720 with the right one moved up to it",
     {kMainLowered, {{1280, 0, 3840, 1440}, {1280, 0, 3840, 1400}, 144}},
     {0, 0, 1920, 1080},
     {0, 0, 1280, 720}},
    {"a monitor added on the left changes nothing",
     {kLeftAdded, kMain, kRight},
     {0, 0, 1920, 1080},
     {0, 0, 1920, 1080}},
};

class FullScreenCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(FullScreenCover, CoversTheMonitorItIsOn) {
  const CoverCase& c = GetParam();
  const MonitorArea* monitor = MonitorOf(c.monitors, c.window);
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(monitor->bounds, c.covered);
}

INSTANTIATE_TEST_SUITE_P(Table, FullScreenCover, ::testing::ValuesIn(kCoverCases),
                         tables::RowName());

// Of the monitors at the new DPI the one the window covers most, else the nearest; with none at
// it, the one it covers most.
TEST(DpiChangeDestination, PicksTheMonitorAtThatDpi) {
  const MonitorArea left{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 144};
  const MonitorArea middle{{1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, 96};
  const MonitorArea right{{3840, 0, 5760, 1080}, {3840, 0, 5760, 1040}, 144};
  const std::vector<MonitorArea> monitors = {left, middle, right};
  EXPECT_EQ(DpiDestination(monitors, {3000, 100, 3900, 700}, 144),
            &monitors[2]);  // touches the right one
  EXPECT_EQ(DpiDestination(monitors, {2000, 100, 2900, 700}, 144),
            &monitors[0]);  // nearest: left by 80
  EXPECT_EQ(DpiDestination(monitors, {3000, 100, 3900, 700}, 192), &monitors[1]);  // none at 192
  EXPECT_EQ(DpiDestination({}, {0, 0, 10, 10}, 96), nullptr);
  EXPECT_EQ(MonitorOf({}, {0, 0, 10, 10}), nullptr);
}

}  // namespace
