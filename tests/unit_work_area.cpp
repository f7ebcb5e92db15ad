// The window's frame kept inside the work area: moved up and left as far as it overhangs, never
// past the work area's top-left corner; and after a change of DPI, its caption moved onto it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/platform/win32/work_area.h"
#include "tests/table.h"

namespace {

struct Case {
  std::string name;
  ScreenRect frame;
  ScreenRect work;
  ScreenRect placed;
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// An 800 x 600 client area at (32, 32) from the work area's top-left, framed by 3-pixel borders
// and a 23-pixel caption: the frame is 806 x 629 starting at (29, 6) from the work area.
const std::vector<Case> kCases = {
    {"fits: unchanged", {29, 6, 835, 635}, {0, 0, 1920, 1040}, {29, 6, 835, 635}},
    {"taskbar at the top: unchanged below it",
     {29, 46, 835, 675},
     {0, 40, 1920, 1080},
     {29, 46, 835, 675}},
    {"too low by 29: up by 29", {100, 100, 906, 729}, {0, 0, 1024, 700}, {100, 71, 906, 700}},
    {"too far right by 10: left by 10", {29, 6, 835, 635}, {0, 0, 825, 1040}, {19, 6, 825, 635}},
    {"too low with less room above: up only to the top",
     {29, 6, 835, 635},
     {0, 0, 1024, 598},
     {29, 0, 835, 629}},
    {"wider than the work area with a bar on the left: left edge at its left",
     {229, 6, 1035, 635},
     {200, 0, 900, 1040},
     {200, 6, 1006, 635}},
    {"starting above the work area: not moved down, nor further up",
     {29, -4, 835, 625},
     {0, 0, 1024, 600},
     {29, -4, 835, 625}},
};

class WorkArea : public ::testing::TestWithParam<Case> {};

TEST_P(WorkArea, KeepsTheFrameReachable) {
  const Case& c = GetParam();
  EXPECT_EQ(KeepFrameInWorkArea(c.frame, c.work), c.placed);
}

INSTANTIATE_TEST_SUITE_P(Table, WorkArea, ::testing::ValuesIn(kCases), tables::RowName());

// After a change of DPI the window goes where Windows suggests, which may put its caption above the
// work area of the monitor it now is on: a 1616 x 1248 frame (k = 2 at 192 DPI).
const std::vector<Case> kCaptionCases = {
    {"inside: unchanged", {100, 100, 1716, 1348}, {0, 0, 3840, 2100}, {100, 100, 1716, 1348}},
    {"caption above a top taskbar: down onto it",
     {100, 10, 1716, 1258},
     {0, 40, 3840, 2160},
     {100, 40, 1716, 1288}},
    {"caption above a second monitor's top: down onto it",
     {3900, -30, 5516, 1218},
     {3840, 0, 7680, 2160},
     {3900, 0, 5516, 1248}},
    {"too low: up, as at the start",
     {100, 1000, 1716, 2248},
     {0, 0, 3840, 2100},
     {100, 852, 1716, 2100}},
    {"taller than the work area: the caption on it, the bottom off it",
     {0, -10, 1616, 1238},
     {0, 0, 1920, 1040},
     {0, 0, 1616, 1248}},
    {"left of the work area: not moved right",
     {-50, 100, 1566, 1348},
     {0, 0, 3840, 2100},
     {-50, 100, 1566, 1348}},
};

class CaptionInWorkArea : public ::testing::TestWithParam<Case> {};

TEST_P(CaptionInWorkArea, KeepsTheCaptionOnTheWorkArea) {
  const Case& c = GetParam();
  EXPECT_EQ(KeepCaptionInWorkArea(c.frame, c.work), c.placed);
}

INSTANTIATE_TEST_SUITE_P(Table, CaptionInWorkArea, ::testing::ValuesIn(kCaptionCases),
                         tables::RowName());

}  // namespace
