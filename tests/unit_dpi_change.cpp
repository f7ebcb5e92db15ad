// A change of DPI as its two messages see it: the size answered before the change is the size the
// change applies, chosen for the monitor the window goes to, and the rectangle Windows suggests is
// taken when it has that size. Rows: the old and the new monitor (work area, DPI), where the window
// is when asked, the DPI it changes to.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/platform/win32/dpi_change.h"
#include "tests/table.h"

namespace {

// The caption and borders of Windows 10 at 96 DPI, twice that at 192, for a fixed frame.
FrameInsets InsetsAt(uint32_t dpi) {
  const int32_t k = static_cast<int32_t>(dpi / 96);
  return {8 * k, 31 * k, 8 * k, 8 * k};
}

struct Case {
  std::string name;
  MonitorArea from;
  MonitorArea to;
  ScreenRect window;  // the frame when Windows asks, already mostly on `to`
  uint32_t dpi;
  int32_t scale;      // the scale the window takes on `to`
};
void PrintTo(const Case& row, std::ostream* out) { tables::PrintRow(row, out); }

constexpr SizeRequest kGame{800, 600, 0};
const MonitorArea kLaptop{{0, 0, 1366, 768}, {0, 0, 1366, 728}, 96};
const MonitorArea k4kRight{{1366, 0, 5206, 2160}, {1366, 0, 5206, 2112}, 192};

const std::vector<Case> kCases = {
    {"1366x768 at 100 percent to 4K at 200 percent: scale 2", kLaptop, k4kRight, {1300, 40, 2116, 679}, 192, 2},
    {"4K at 200 percent back to 1366x768 at 100 percent: scale 1",
     k4kRight, kLaptop, {500, 40, 2132, 1310}, 96, 1},
    {"to a 1920x1080 at 150 percent: 2 does not fit, 1",
     kLaptop, {{1366, 0, 3286, 1080}, {1366, 0, 3286, 1040}, 144}, {1300, 40, 2116, 679}, 144, 1},
    {"to a 2560x1440 at 150 percent: 2 fits",
     kLaptop, {{1366, 0, 3926, 1440}, {1366, 0, 3926, 1400}, 144}, {1300, 40, 2116, 679}, 144, 2},
    {"to a 4K above at 200 percent",
     kLaptop, {{-1000, -2160, 2840, 0}, {-1000, -2160, 2840, -40}, 192}, {100, -500, 916, 139}, 192, 2},
    {"the laptop's own scale changed to 200 percent: 1 still fits only",
     kLaptop, {{0, 0, 1366, 768}, {0, 0, 1366, 728}, 192}, {32, 32, 848, 671}, 192, 1},
};

class DpiChange : public ::testing::TestWithParam<Case> {};

TEST_P(DpiChange, AppliesTheSizeItAnswered) {
  const Case& c = GetParam();
  const std::vector<MonitorArea> monitors = {c.from, c.to};
  // WM_GETDPISCALEDSIZE: the monitor the window goes to, and the frame there.
  const MonitorArea* destination = DpiDestination(monitors, c.window, c.dpi);
  ASSERT_NE(destination, nullptr);
  EXPECT_EQ(destination->work, c.to.work);
  const FramedSize answered = FrameAtDpi(kGame, c.dpi, destination->work, InsetsAt(c.dpi));
  EXPECT_EQ(answered.scale, c.scale);
  // Windows suggests a rectangle of the answered size near the pointer; WM_DPICHANGED looks up the
  // monitor again from it and applies what was answered.
  const ScreenRect suggested{c.window.left, c.window.top, c.window.left + answered.width, c.window.top + answered.height};
  const MonitorArea* landed = DpiDestination(monitors, suggested, c.dpi);
  ASSERT_NE(landed, nullptr);
  const FramedSize fresh = FrameAtDpi(kGame, c.dpi, landed->work, InsetsAt(c.dpi));
  const FramedSize applied = SizeToApply(DpiAnswer{c.dpi, answered}, c.dpi, fresh);
  EXPECT_EQ(applied, answered);
  const ScreenRect placed = PlaceAfterDpiChange(applied, suggested, landed->work);
  EXPECT_EQ(placed.right - placed.left, answered.width);
  EXPECT_EQ(placed.bottom - placed.top, answered.height);
  const FrameInsets insets = InsetsAt(c.dpi);
  EXPECT_EQ(answered.width, insets.left + 800 * c.scale + insets.right);
  EXPECT_EQ(answered.height, insets.top + 600 * c.scale + insets.bottom);
}

INSTANTIATE_TEST_SUITE_P(Table, DpiChange, ::testing::ValuesIn(kCases), tables::RowName());

// An answer kept for one DPI is not applied to a change to another; without an answer (Windows
// before 10 1703 does not ask) the new monitor's own frame is applied.
TEST(DpiChangeAnswer, AppliesOnlyAnAnswerForThatDpi) {
  const FramedSize answered{2, 1616, 1262}, fresh{1, 816, 639};
  EXPECT_EQ(SizeToApply(DpiAnswer{192, answered}, 192, fresh), answered);
  EXPECT_EQ(SizeToApply(DpiAnswer{144, answered}, 192, fresh), fresh);
  EXPECT_EQ(SizeToApply(std::nullopt, 192, fresh), fresh);
}

// The suggested rectangle is taken when it has the size, else only its top-left corner; either way
// the caption ends on the work area.
TEST(DpiChangePlace, TakesTheSuggestionOnlyAtTheSize) {
  const ScreenRect work{1366, 0, 5206, 2112};
  const FramedSize size{2, 1616, 1262};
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
