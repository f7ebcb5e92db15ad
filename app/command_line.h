// The game's command line. Playing takes no arguments; `--version` and `--help` answer what a
// packaged program is asked, before anything opens a window, and every other argument is refused.
// Pure: the answer is made from the arguments alone, and printing it is a separate step.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct CommandLineAnswer {
  bool play = false;  // no arguments: start the game; the fields below are then empty
  int status = 0;     // the exit status when not playing
  std::string out;    // for standard output
  std::string error;  // one line for standard error
};

// `args` without the program's own name; `version` is the build's "x.y.z".
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args, const std::string& version);

// Prints the answer to `args` (as ReadCommandLine) and returns the exit status, or nothing when the
// game is to start.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, const std::string& version);
