// The command line: what each argument list answers, as a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Runs ReadCommandLine on many argument lists and checks the CommandLineAnswer it returns. The
// first test walks a table made mostly of refused lists and compares the play flag, the status and
// both texts. The second searches the help text for the line about a window failure. The last two
// take accepted lists and check the options that come with them. Every call also passes two
// strings, the version and the window failure's status, and both end up in printed text. The tests
// keep no state between calls, so rows can be added or reordered freely.
struct Case {
  // The words after the program's name; an empty list is a plain start and plays.
  std::vector<std::string> args;
  // True in the first row alone: printing the version or the help and refusing a list both mean no
  // game.
  bool play;
  // 0 for play, --version and --help; 2 for every refused list.
  int status;
  // The marker <help> is the exception: the loop turns it into a check of how the text starts.
  std::string out;    // exact
  // Holds no closing newline, unlike the version text in out. A byte that cannot be shown is
  // expected as \x and two lower-case hex digits, so a newline in an argument reads \x0a here.
  std::string error;  // exact
};

// Ends with its newline, so the first line of the help is pinned whole: an option added to that
// line must be added here too, while the lines below it can change without failing this check.
const std::string kHelpStart =
    "Usage: orvanta [--record FILE | --replay FILE] [--scale N] [--fullscreen]\n";

// Where a list has several words, the error names the first one that cannot stand where it is:
// 'level.txt' before --version, but --help after --version. --version and --help are accepted only
// alone; after another option they are "unexpected", not "unknown".
TEST(CommandLine, EachArgumentListHasItsAnswer) {
  // The limits are tried from both sides: 60 letters are shown whole and 100000 are cut to 60 and
  // three dots; --speed refuses 49 and 101, --scale 0.99 and 4.5. When editing the row with
  // control characters, mind that a \x escape in a C++ literal takes in every hex digit after it:
  // \x1b ends there only because '[' follows.
  const std::vector<Case> cases = {
      {{}, true, 0, "", ""},
      {{"--version"}, false, 0, "orvanta 4.5.6\n", ""},
      {{"--help"}, false, 0, "<help>", ""},
      {{"-v"}, false, 2, "", "unknown argument '-v' (orvanta --help shows the usage)"},
      {{"--VERSION"},
       false,
       2,
       "",
       "unknown argument '--VERSION' (orvanta --help shows the usage)"},
      {{""}, false, 2, "", "unknown argument '' (orvanta --help shows the usage)"},
      {{"level.txt", "--version"},
       false,
       2,
       "",
       "unknown argument 'level.txt' (orvanta --help shows the usage)"},
      {{"--version", "--help"},
       false,
       2,
       "",
       "unexpected argument '--help' (orvanta --help shows the usage)"},
      {{"--help", "x"}, false, 2, "", "unexpected argument 'x' (orvanta --help shows the usage)"},
      // Control characters and bytes that are not UTF-8 cannot break the line or reach the
      // terminal.
      {{"--scale", "2", "a\nb\x1b[2Jc\x7f\xe9"},
       false,
       2,
       "",
       "unknown argument 'a\\x0ab\\x1b[2Jc\\x7f\\xe9' (orvanta --help shows the usage)"},
      // A word is shown as typed: its backslashes, its quotes and its letters beyond ASCII.
      {{"--scale", "2", "C:\\Users\\Zoë\\it's"},
       false,
       2,
       "",
       "unknown argument 'C:\\Users\\Zoë\\it's' (orvanta --help shows the usage)"},
      // However long the argument, the line shows its first 60 bytes and says it goes on.
      {{"--scale", "2", std::string(100000, 'x')},
       false,
       2,
       "",
       "unknown argument '" + std::string(60, 'x') + "...' (orvanta --help shows the usage)"},
      {{"--scale", "2", std::string(60, 'y')},
       false,
       2,
       "",
       "unknown argument '" + std::string(60, 'y') + "' (orvanta --help shows the usage)"},
      // The options of play: each at most once, each with its value.
      {{"--record"}, false, 2, "", "--record needs a file name (orvanta --help shows the usage)"},
      {{"--replay", ""},
       false,
       2,
       "",
       "--replay needs a file name (orvanta --help shows the usage)"},
      {{"--scale"}, false, 2, "", "--scale needs a number (orvanta --help shows the usage)"},
      {{"--scale", "5"},
       false,
       2,
       "",
       "--scale takes a number from 1 to 4 (1.5, say), not '5' (orvanta --help shows the usage)"},
      {{"--scale", "0"},
       false,
       2,
       "",
       "--scale takes a number from 1 to 4 (1.5, say), not '0' (orvanta --help shows the usage)"},
      {{"--scale", "2x"},
       false,
       2,
       "",
       "--scale takes a number from 1 to 4 (1.5, say), not '2x' (orvanta --help shows the usage)"},
      {{"--scale", "4.5"},
       false,
       2,
       "",
       "--scale takes a number from 1 to 4 (1.5, say), not '4.5' (orvanta --help shows the usage)"},
      {{"--scale", "1."},
       false,
       2,
       "",
       "--scale takes a number from 1 to 4 (1.5, say), not '1.' (orvanta --help shows the usage)"},
      {{"--scale", "0.99"},
       false,
       2,
       "",
       "--scale takes a number from 1 to 4 (1.5, say), not '0.99' (orvanta --help shows the "
       "usage)"},
      {{"--scale", ".5"},
       false,
       2,
       "",
       "--scale takes a number from 1 to 4 (1.5, say), not '.5' (orvanta --help shows the usage)"},
      {{"--scale", "1,5"},
       false,
       2,
       "",
       "--scale takes a number from 1 to 4 (1.5, say), not '1,5' (orvanta --help shows the usage)"},
      {{"--scale", "-1"},
       false,
       2,
       "",
       "--scale takes a number from 1 to 4 (1.5, say), not '-1' (orvanta --help shows the usage)"},
      {{"--scale", "+2"},
       false,
       2,
       "",
       "--scale takes a number from 1 to 4 (1.5, say), not '+2' (orvanta --help shows the usage)"},
      {{"--scale", "1e0"},
       false,
       2,
       "",
       "--scale takes a number from 1 to 4 (1.5, say), not '1e0' (orvanta --help shows the usage)"},
      {{"--scale", "1.5.0"},
       false,
       2,
       "",
       "--scale takes a number from 1 to 4 (1.5, say), not '1.5.0' (orvanta --help shows the "
       "usage)"},
      {{"--scale", " 2"},
       false,
       2,
       "",
       "--scale takes a number from 1 to 4 (1.5, say), not ' 2' (orvanta --help shows the usage)"},
      {{"--scale", "1", "--scale", "2"},
       false,
       2,
       "",
       "--scale may be given once (orvanta --help shows the usage)"},
      {{"--fullscreen", "--fullscreen"},
       false,
       2,
       "",
       "--fullscreen may be given once (orvanta --help shows the usage)"},
      {{"--fullscreen", "1"},
       false,
       2,
       "",
       "unknown argument '1' (orvanta --help shows the usage)"},
      {{"--full-screen"},
       false,
       2,
       "",
       "unknown argument '--full-screen' (orvanta --help shows the usage)"},
      {{"--fullscreen", "--help"},
       false,
       2,
       "",
       "unexpected argument '--help' (orvanta --help shows the usage)"},
      {{"--record", "a", "--replay", "b"},
       false,
       2,
       "",
       "--record and --replay cannot go together (orvanta --help shows the usage)"},
      {{"--scale", "2", "--version"},
       false,
       2,
       "",
       "unexpected argument '--version' (orvanta --help shows the usage)"},
      {{"--record", "game.txt", "extra"},
       false,
       2,
       "",
       "unknown argument 'extra' (orvanta --help shows the usage)"},
      {{"--keys"},
       false,
       2,
       "",
       "--keys needs four key names, LEFT,RIGHT,LAUNCH,END (j,l,k,q, say) (orvanta --help shows "
       "the usage)"},
      {{"--keys", "j,l,k"},
       false,
       2,
       "",
       "--keys takes four key names, LEFT,RIGHT,LAUNCH,END (j,l,k,q, say), not 'j,l,k' (orvanta "
       "--help shows the usage)"},
      {{"--keys", "j,l,k,qq"},
       false,
       2,
       "",
       "--keys names no key the game knows: 'qq' (orvanta --help shows the usage)"},
      {{"--keys", "j,l,j,q"},
       false,
       2,
       "",
       "--keys gives the key 'j' twice (orvanta --help shows the usage)"},
      {{"--keys", "f11,l,k,q"},
       false,
       2,
       "",
       "--keys cannot take 'f11': F11 is kept for full screen (orvanta --help shows the usage)"},
      {{"--keys", "j,l,k,q", "--keys", "a,d,s,q"},
       false,
       2,
       "",
       "--keys may be given once (orvanta --help shows the usage)"},
      {{"--speed"},
       false,
       2,
       "",
       "--speed needs a percent, 50 to 100 (orvanta --help shows the usage)"},
      {{"--speed", "49"},
       false,
       2,
       "",
       "--speed takes a whole percent from 50 to 100 (50, say), not '49' (orvanta --help shows the "
       "usage)"},
      {{"--speed", "101"},
       false,
       2,
       "",
       "--speed takes a whole percent from 50 to 100 (50, say), not '101' (orvanta --help shows "
       "the usage)"},
      {{"--speed", "62.5"},
       false,
       2,
       "",
       "--speed takes a whole percent from 50 to 100 (50, say), not '62.5' (orvanta --help shows "
       "the usage)"},
      {{"--speed", "-50"},
       false,
       2,
       "",
       "--speed takes a whole percent from 50 to 100 (50, say), not '-50' (orvanta --help shows "
       "the usage)"},
      {{"--speed", "%"},
       false,
       2,
       "",
       "--speed takes a whole percent from 50 to 100 (50, say), not '%' (orvanta --help shows the "
       "usage)"},
      {{"--speed", "50", "--speed", "60"},
       false,
       2,
       "",
       "--speed may be given once (orvanta --help shows the usage)"},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, cut to 200 characters because one row's argument is
    // 100000 long.
    SCOPED_TRACE(testing::PrintToString(c.args).substr(0, 200));
    // 4.5.6 must come back in the --version row; 255 shows in the help alone, past the part
    // compared here.
    const CommandLineAnswer answer = ReadCommandLine(c.args, {"4.5.6", "255"});
    EXPECT_EQ(answer.play, c.play);
    EXPECT_EQ(answer.status, c.status);
    if (c.out == "<help>") {
      // Searching backwards from position 0 can match only at the very start, so this is a "starts
      // with" test; anything else gives npos and fails.
      EXPECT_EQ(answer.out.rfind(kHelpStart, 0), 0u) << answer.out;
    } else {
      // A refused row has an empty out, so this also checks that a refusal prints nothing there.
      EXPECT_EQ(answer.out, c.out);
    }
    // Stands outside the branch so that the help row, too, must come with no error.
    EXPECT_EQ(answer.error, c.error);
  }
}

// --help states the window failure's status as the system shows -1: 255 on Linux, -1 on Windows,
// at the start of its line and nowhere else.
TEST(CommandLine, HelpGivesTheWindowFailureAsTheSystemShowsIt) {
  // Typed as std::string, not auto: the list holds plain literals, and "\n" + status below needs a
  // string on one side.
  for (const std::string status : {"255", "-1"}) {
    // The version here contains neither 255 nor -1, so it cannot upset the searches below.
    const std::string help = ReadCommandLine({"--help"}, {"1.0.0", status}).out;
    // The leading newline ties the status to the start of a line; an indent before it would fail
    // the test.
    const std::string line = "\n" + status + " the window or its OpenGL surface could not be made";
    EXPECT_NE(help.find(line), std::string::npos) << help;
    // The other status must be absent from the whole help, so a fixed 255 or -1 anywhere in the
    // text fails one of the two rounds.
    EXPECT_EQ(help.find(status == "255" ? "-1" : "255"), std::string::npos) << help;
  }
}

// What each good list of options plays with.
TEST(CommandLine, OptionsOfPlayAreTaken) {
  // The defaults describe a list that asks for nothing, so a row states only what its arguments
  // change.
  struct Expected {
    std::string recordTo;
    std::string replayOf;
    // 0 means --scale was not given; it cannot be mistaken for a choice, since accepted values run
    // from 1 to 4.
    double scale = 0.0;
    bool fullScreen = false;
  };
  struct Play {
    std::vector<std::string> args;
    Expected options;
  };
  // Both ends of the scale are accepted, 1 and 4 (also as "4.0"), a leading zero is allowed
  // ("01.50" is 1.5), and the fraction is kept as typed: 3.999 is not rounded to 4.
  const Play cases[] = {
      {{}, {}},
      {{"--record", "game.txt"}, {"game.txt", "", 0}},
      {{"--replay", "--scale"}, {"", "--scale", 0}},  // a file may have any name
      {{"--scale", "4", "--record", "r"}, {"r", "", 4}},
      {{"--replay", "g", "--scale", "1"}, {"", "g", 1}},
      {{"--scale", "1.5"}, {"", "", 1.5}},
      {{"--scale", "1.125"}, {"", "", 1.125}},
      {{"--scale", "01.50"}, {"", "", 1.5}},
      {{"--scale", "4.0"}, {"", "", 4}},
      {{"--scale", "3.999"}, {"", "", 3.999}},
      {{"--fullscreen"}, {"", "", 0, true}},
      {{"--scale", "2", "--fullscreen", "--record", "r"}, {"r", "", 2, true}},
      {{"--replay", "--fullscreen"},
       {"", "--fullscreen", 0, false}},  // a file's name, not the option
      // A lone name is a recording to watch, whatever it is called; with any other argument, or
      // starting with a dash, it is no file.
      {{"game.orvanta-game"}, {"", "game.orvanta-game", 0}},
      {{"C:\\Users\\p\\Downloads\\a game.orvanta-game"},
       {"", "C:\\Users\\p\\Downloads\\a game.orvanta-game", 0}},
  };
  for (const Play& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandLineAnswer answer = ReadCommandLine(c.args, {"1.0.0", "255"});
    // A refused list ends the test here and prints its error, as its options would mean nothing;
    // rows after it are not run.
    ASSERT_TRUE(answer.play) << answer.error;
    EXPECT_EQ(answer.options.recordTo, c.options.recordTo);
    EXPECT_EQ(answer.options.replayOf, c.options.replayOf);
    // Allows the last few bits to differ, which a decimal such as 3.999 may need.
    EXPECT_DOUBLE_EQ(answer.options.scale, c.options.scale);
    EXPECT_EQ(answer.options.fullScreen, c.options.fullScreen);
    // No row gives --speed or --keys, so each must leave full speed and the default keys.
    EXPECT_EQ(answer.options.speed, 100);
    EXPECT_EQ(answer.options.keys.GameKey('A'), 37);  // the defaults
  }
}

// --keys and --speed, each with what the game then plays with.
TEST(CommandLine, KeysAndSpeedAreTaken) {
  // The names go by position, LEFT,RIGHT,LAUNCH,END: j comes first and q last. They are typed in
  // lower case but looked up below by capital letter.
  const CommandLineAnswer keys =
      ReadCommandLine({"--keys", "j,l,k,q", "--speed", "50"}, {"1.0.0", "255"});
  ASSERT_TRUE(keys.play) << keys.error;
  // J now gives the 37 that A gives by default.
  EXPECT_EQ(keys.options.keys.GameKey('J'), 37);
  EXPECT_EQ(keys.options.keys.GameKey('Q'), 27);
  // A is not among the four names, so it comes back unchanged: --keys replaces the default letters
  // and does not add to them.
  EXPECT_EQ(keys.options.keys.GameKey('A'), 'A');
  EXPECT_EQ(keys.options.speed, 50);
  // One percent sign may follow the number, and a leading zero does not make it octal: "050" is
  // 50, not 40.
  for (const auto& [text, speed] :
       std::vector<std::pair<std::string, int32_t>>{{"100", 100}, {"75%", 75}, {"050", 50}}) {
    // --record comes after the percent to show that --speed takes exactly one word and reading
    // goes on behind it.
    const CommandLineAnswer answer =
        ReadCommandLine({"--speed", text, "--record", "r"}, {"1.0.0", "255"});
    ASSERT_TRUE(answer.play) << answer.error;
    EXPECT_EQ(answer.options.speed, speed) << text;
    EXPECT_EQ(answer.options.recordTo, "r");
  }
}

}  // namespace
