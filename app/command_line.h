// The game's command line. Playing takes a few options (recording the game, watching a recording,
// the window's scale, full screen); `--version` and `--help` answer what a packaged program is
// asked, before anything opens a window; every other argument is refused. The answer is made from
// the arguments alone (ReadCommandLine, pure); printing it goes through the platform seam, which
// knows where a user reads it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How to play, from the options.
struct PlayOptions {
  std::string recordTo;  // --record FILE: write the game's keys and checkpoints there; empty: no
  std::string replayOf;  // --replay FILE: play that recording back; empty: the player plays
  double scale = 0.0;    // --scale N (1 to 4, whole or not); 0: the display's own scale
  bool fullScreen = false;  // --fullscreen: start in full screen
};

struct CommandLineAnswer {
  bool play = false;    // start the game with `options`; the fields below are then empty
  PlayOptions options;
  int status = 0;       // the exit status when not playing
  std::string out;      // for standard output
  std::string error;    // one line for standard error, without the program's name and line end
};

// The exit status when the answer to --version or --help could not be written.
constexpr int kCannotWriteAnswer = 1;

// What the answers say of the build: its version "x.y.z", and the exit status -1 of a window that
// cannot be made as the system shows it: "255" where statuses are a byte (Linux), "-1" on Windows.
struct ProgramFacts {
  std::string version;
  std::string failureStatus;
};

// `args` without the program's own name.
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args, const ProgramFacts& program);

// Prints the answer to `args` (as ReadCommandLine) and returns the exit status, or the options to
// play with.
struct CommandLineOutcome {
  std::optional<int> status;  // set: exit with it; unset: play
  PlayOptions options;
};
CommandLineOutcome AnswerCommandLine(const std::vector<std::string>& args, const ProgramFacts& program);
