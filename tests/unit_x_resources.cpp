// Xft.dpi read from the X server's resource text, as xrdb and the desktops leave it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/platform/sdl/x_resources.h"
#include "tests/table.h"

namespace {

// One row of the table: dpi is nullopt where the text yields no usable value, which covers zero
// and negative numbers as well as a missing line.
struct Case {
  std::string name;
  std::string resources;
  std::optional<double> dpi;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// The last Xft.dpi line decides even when its value is bad: 192 followed by an empty value gives
// nullopt, not 192. A line without a colon sets nothing, so it neither supplies a value nor
// cancels one.
const std::vector<Case> kCases = {
    {"as xrdb stores it", "Xft.dpi:\t192\n", 192.0},
    {"among the desktop's other resources",
     "Xcursor.size:\t48\nXcursor.theme:\tAdwaita\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:"
     "\t1\n",
     144.0},
    {"a fraction", "Xft.dpi:\t120.5\n", 120.5},
    {"blanks around the name and the value", "  Xft.dpi  :  96  \n", 96.0},
    {"no line end after the last line", "Xft.dpi:\t192", 192.0},
    {"the last of two lines counts", "Xft.dpi:\t96\nXft.dpi:\t192\n", 192.0},
    {"not set", "Xft.antialias:\t1\nXft.hinting:\t1\n", std::nullopt},
    {"empty", "", std::nullopt},
    {"another program's dpi is not the desktop's", "Emacs.dpi:\t192\nXft.dpix:\t192\n",
     std::nullopt},
    {"the value is not a number", "Xft.dpi:\tlarge\n", std::nullopt},
    {"a number with a unit after it", "Xft.dpi:\t192dpi\n", std::nullopt},
    {"zero", "Xft.dpi:\t0\n", std::nullopt},
    {"negative", "Xft.dpi:\t-192\n", std::nullopt},
    {"a broken last line unsets an earlier good one", "Xft.dpi:\t192\nXft.dpi:\t\n", std::nullopt},
    {"a line without a colon is skipped", "Xft.dpi 144\nXft.dpi:\t192\n", 192.0},
};

class XftDpiFromResources : public ::testing::TestWithParam<Case> {};

TEST_P(XftDpiFromResources, ReadsTheDesktopsDpi) {
  const Case& c = GetParam();
  // Compares optionals: nullopt equals only nullopt, and numbers must match exactly, which 120.5
  // can as a binary fraction.
  EXPECT_EQ(XftDpi(c.resources), c.dpi);
}

// Each row runs as its own test, so a new case needs only a new row.
INSTANTIATE_TEST_SUITE_P(Table, XftDpiFromResources, ::testing::ValuesIn(kCases),
                         tables::RowName());

}  // namespace
