// The state line's numbers do not follow the locale: a player whose environment writes 0,5 for a
// half still writes and checks recordings that a player anywhere else reads. The locale is made for
// the test with localedef (German: a comma for the decimal point, a point between thousands).
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/recording/state_line.h"
#include "tools/headless_game.h"

namespace {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// The comma locale made in `folder`; false when this system cannot make it (no localedef, or no
// locale sources: the Debian package "locales").
bool MakeCommaLocale(const std::filesystem::path& folder) {
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + (folder / kCommaLocale).string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

std::string LineAfter(int32_t frames) {
  // Enter: the ball flies, and bounces off the bat's left half in frame 24, sideways by a fraction.
  HeadlessGame game({{1, 3, EventKind::kDown, 13}, {2, 1, EventKind::kUp, 13}});
  FrameEnd end = FrameEnd::kGoOn;
  while (game.frame() < frames) end = game.Step();
  std::string line;
  AppendStateLine(line, game.game, game.frame(), end, WallInLine::kListed);
  return line;
}

TEST(Locale, ACommaForTheDecimalPointChangesNoStateLine) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvanta-locale.XXXXXX").string();
  const std::filesystem::path folder = mkdtemp(pattern.data());
  if (!MakeCommaLocale(folder)) {
    std::filesystem::remove_all(folder);
    GTEST_SKIP() << "localedef cannot make " << kCommaLocale
                 << " here (the package locales is missing)";
  }
  const std::string before = LineAfter(40);
  ASSERT_NE(before.find("\"ball\":[368.57"), std::string::npos)
      << before;  // a fraction in the line
  setenv("LOCPATH", folder.c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, kCommaLocale), nullptr);
  char half[8];
  std::snprintf(half, sizeof half, "%.1f", 0.5);
  const std::string inTheLocale = half;
  const std::string after = LineAfter(40);
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  std::filesystem::remove_all(folder);
  EXPECT_EQ(inTheLocale, "0,5") << "the locale made has no comma: the check proves nothing";
  EXPECT_EQ(after, before);
}

}  // namespace
