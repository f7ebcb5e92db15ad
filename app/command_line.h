// The game's command line. Playing takes a few options (recording the game, watching a recording,
// the window's scale, full screen, the player's keys, the game's speed); `--version` and `--help`
// answer what a packaged program is asked, before anything opens a window; every other argument is
// refused. The answer is made from the arguments alone (ReadCommandLine, pure); printing it goes
// through the platform seam, which knows where a user reads it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/input/key_choice.h"

// How to play, from the options.
struct PlayOptions {
  std::string recordTo;     // --record FILE: write the game's keys and checkpoints there; empty: no
  std::string replayOf;     // --replay FILE: play that recording back; empty: the player plays
  double scale = 0.0;       // --scale N (1 to 4, whole or not); 0: the display's own scale
  bool fullScreen = false;  // --fullscreen: start in full screen
  KeyChoice keys;           // --keys LEFT,RIGHT,LAUNCH,END; the defaults without it
  int32_t speed = 100;      // --speed PERCENT (50 to 100) of 60 frames a second
};

// The slowest and the fastest the game plays, in percent of 60 frames a second.
constexpr int32_t kSlowestSpeed = 50;
constexpr int32_t kFastestSpeed = 100;

// The number of `text` as a speed, whole from kSlowestSpeed to kFastestSpeed, an optional '%' after
// it ("50", "75%"); false with `why` set (the rest of a line that begins with the option's name).
bool ReadSpeed(const std::string& text, int32_t& speed, std::string& why);

struct CommandLineAnswer {
  bool play = false;  // start the game with `options`; the fields below are then empty
  PlayOptions options;
  int status = 0;     // the exit status when not playing
  std::string out;    // for standard output
  std::string error;  // one line for standard error, without the program's name and line end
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
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args,
                                  const ProgramFacts& program);

// Prints the answer to `args` (as ReadCommandLine) and returns the exit status, or the options to
// play with.
struct CommandLineOutcome {
  std::optional<int> status;  // set: exit with it; unset: play
  PlayOptions options;
};
CommandLineOutcome AnswerCommandLine(const std::vector<std::string>& args,
                                     const ProgramFacts& program);
