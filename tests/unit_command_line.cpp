// The command line: what each argument list answers, as a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

struct Case {
  std::vector<std::string> args;
  bool play;
  int status;
  std::string out;    // exact
  std::string error;  // exact
};

const std::string kHelpStart = "Usage: orvanta [--help | --version]\n";

TEST(CommandLine, EachArgumentListHasItsAnswer) {
  const std::vector<Case> cases = {
      {{}, true, 0, "", ""},
      {{"--version"}, false, 0, "orvanta 4.5.6\n", ""},
      {{"--help"}, false, 0, "<help>", ""},
      {{"-v"}, false, 2, "", "orvanta: unknown argument '-v' (orvanta --help shows the usage)\n"},
      {{"--VERSION"}, false, 2, "", "orvanta: unknown argument '--VERSION' (orvanta --help shows the usage)\n"},
      {{""}, false, 2, "", "orvanta: unknown argument '' (orvanta --help shows the usage)\n"},
      {{"level.txt", "--version"}, false, 2, "", "orvanta: unknown argument 'level.txt' (orvanta --help shows the usage)\n"},
      {{"--version", "--help"}, false, 2, "", "orvanta: unexpected argument '--help' (orvanta --help shows the usage)\n"},
      {{"--help", "x"}, false, 2, "", "orvanta: unexpected argument 'x' (orvanta --help shows the usage)\n"},
      // Control characters and bytes beyond ASCII cannot break the line or reach the terminal.
      {{"a\nb\x1b[2Jc\x7f\xe9"}, false, 2, "",
       "orvanta: unknown argument 'a\\x0ab\\x1b[2Jc\\x7f\\xe9' (orvanta --help shows the usage)\n"},
      // A backslash typed as such cannot pass for an escaped byte, nor a quote for the token's end.
      {{"\\x01 it's"}, false, 2, "", "orvanta: unknown argument '\\x5cx01 it\\x27s' (orvanta --help shows the usage)\n"},
      // However long the argument, the line shows its first 60 bytes and says it goes on.
      {{std::string(100000, 'x')}, false, 2, "",
       "orvanta: unknown argument '" + std::string(60, 'x') + "...' (orvanta --help shows the usage)\n"},
      {{std::string(60, 'y')}, false, 2, "",
       "orvanta: unknown argument '" + std::string(60, 'y') + "' (orvanta --help shows the usage)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args).substr(0, 200));
    const CommandLineAnswer answer = ReadCommandLine(c.args, "4.5.6");
    EXPECT_EQ(answer.play, c.play);
    EXPECT_EQ(answer.status, c.status);
    if (c.out == "<help>") {
      EXPECT_EQ(answer.out.rfind(kHelpStart, 0), 0u) << answer.out;
    } else {
      EXPECT_EQ(answer.out, c.out);
    }
    EXPECT_EQ(answer.error, c.error);
  }
}

}  // namespace
