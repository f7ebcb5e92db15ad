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
  const auto at = [dpi](int32_t pixels) { return static_cast<int32_t>(pixels * static_cast<int64_t>(dpi) / 96); };
  return {at(8), at(31), at(8), at(8)};
}

struct Case {
  std::string name;
  MonitorArea from;
  MonitorArea to;
  ScreenRect window;  // the frame when Windows asks, already mostly on `to`
  uint32_t dpi;
  double wanted;      // --scale, 0 for the display's
  double scale;       // the scale the window takes on `to`
  int32_t clientWidth, clientHeight;
};
void PrintTo(const Case& row, std::ostream* out) { tables::PrintRow(row, out); }

const MonitorArea kLaptop{{0, 0, 1366, 768}, {0, 0, 1366, 728}, 96};
const MonitorArea k4kRight{{1366, 0, 5206, 2160}, {1366, 0, 5206, 2112}, 192};
const MonitorArea k1080At150{{1366, 0, 3286, 1080}, {1366, 0, 3286, 1020}, 144};
const ScreenRect kOnTheRight{1300, 40, 2116, 679};

const std::vector<Case> kCases = {
    {"1366x768 at 100 percent to 4K at 200 percent: scale 2", kLaptop, k4kRight, kOnTheRight, 192, 0, 2, 1600, 1200},
    {"4K at 200 percent back to 1366x768 at 100 percent: scale 1",
     k4kRight, kLaptop, {500, 40, 2132, 1310}, 96, 0, 1, 800, 600},
    {"to a 1920x1080 at 150 percent: 1.5, 1200x900", kLaptop, k1080At150, kOnTheRight, 144, 0, 1.5, 1200, 900},
    {"to a 2560x1440 at 150 percent: 1.5, not 2",
     kLaptop, {{1366, 0, 3926, 1440}, {1366, 0, 3926, 1392}, 144}, kOnTheRight, 144, 0, 1.5, 1200, 900},
    {"to a 1920x1080 at 125 percent: 1.25",
     kLaptop, {{1366, 0, 3286, 1080}, {1366, 0, 3286, 1030}, 120}, kOnTheRight, 120, 0, 1.25, 1000, 750},
    {"to a 2560x1440 at 175 percent: 1.75",
     kLaptop, {{1366, 0, 3926, 1440}, {1366, 0, 3926, 1384}, 168}, kOnTheRight, 168, 0, 1.75, 1400, 1050},
    {"to a 1920x1080 at 175 percent: 1.75 lowered to the 321 steps of 4x3 that fit under the caption",
     kLaptop, {{1366, 0, 3286, 1080}, {1366, 0, 3286, 1032}, 168}, kOnTheRight, 168, 0, 1.605, 1284, 963},
    {"to a 4K above at 200 percent",
     kLaptop, {{-1000, -2160, 2840, 0}, {-1000, -2160, 2840, -40}, 192}, {100, -500, 916, 139}, 192, 0, 2, 1600, 1200},
    {"the laptop's own scale changed to 200 percent: the largest that fits, 1.08",
     kLaptop, {{0, 0, 1366, 768}, {0, 0, 1366, 728}, 192}, {32, 32, 848, 671}, 192, 0, 1.08, 864, 648},
    {"--scale 1.25 kept on a 4K at 200 percent", kLaptop, k4kRight, kOnTheRight, 192, 1.25, 1.25, 1000, 750},
    {"--scale 3 on a 1920x1080 at 150 percent: lowered to what fits",
     kLaptop, k1080At150, kOnTheRight, 144, 3, 1.6, 1280, 960},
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
  const ScreenRect suggested{c.window.left, c.window.top, c.window.left + answered.width, c.window.top + answered.height};
  const MonitorArea* landed = DpiDestination(monitors, suggested, c.dpi);
  ASSERT_NE(landed, nullptr);
  const FramedSize fresh = FrameAtDpi(game, c.dpi, landed->work, InsetsAt(c.dpi));
  const FramedSize applied = SizeToApply(DpiAnswer{c.dpi, answered}, c.dpi, fresh);
  EXPECT_EQ(applied, answered);
  const ScreenRect placed = PlaceAfterDpiChange(applied, suggested, landed->work);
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
            "the display's scale 1.75 is shown at 1.605: 1400 x 1050 and the window's frame do not fit the "
            "1920 x 1032 work area");
  const ScaleQuestion player = QuestionAtDpi({800, 600, 2.5}, 96, work, InsetsAt(96));
  EXPECT_EQ(LoweredNote(player, FitWindow(player)),
            "--scale 2.5 is shown at 1.655: 2000 x 1500 and the window's frame do not fit the 1920 x 1032 work area");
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

// The suggested rectangle is taken when it has the size, else only its top-left corner; either way
// the caption ends on the work area.
TEST(DpiChangePlace, TakesTheSuggestionOnlyAtTheSize) {
  const ScreenRect work{1366, 0, 5206, 2112};
  const FramedSize size{2, 1600, 1200, 1616, 1262};
  EXPECT_EQ(PlaceAfterDpiChange(size, {1400, 100, 3016, 1362}, work), (ScreenRect{1400, 100, 3016, 1362}));
  EXPECT_EQ(PlaceAfterDpiChange(size, {1400, 100, 2216, 739}, work), (ScreenRect{1400, 100, 3016, 1362}));
  EXPECT_EQ(PlaceAfterDpiChange(size, {1400, -50, 3016, 1212}, work), (ScreenRect{1400, 0, 3016, 1262}));
}

// Of the monitors at the new DPI the one the window covers most, else the nearest; with none at
// it, the one it covers most.
TEST(DpiChangeDestination, PicksTheMonitorAtThatDpi) {
  const MonitorArea left{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 144};
  const MonitorArea middle{{1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, 96};
  const MonitorArea right{{3840, 0, 5760, 1080}, {3840, 0, 5760, 1040}, 144};
  const std::vector<MonitorArea> monitors = {left, middle, right};
  EXPECT_EQ(DpiDestination(monitors, {3000, 100, 3900, 700}, 144), &monitors[2]);  // touches the right one
  EXPECT_EQ(DpiDestination(monitors, {2000, 100, 2900, 700}, 144), &monitors[0]);  // nearest: left by 80
  EXPECT_EQ(DpiDestination(monitors, {3000, 100, 3900, 700}, 192), &monitors[1]);  // none at 192
  EXPECT_EQ(DpiDestination({}, {0, 0, 10, 10}, 96), nullptr);
}

}  // namespace
