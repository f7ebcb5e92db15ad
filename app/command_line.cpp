// The game's command line: --version, --help, and a one-line refusal of anything else.
// Knows no platform; the entry point calls it before the platform starts.
#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/quoted.h"

namespace {

constexpr int kBadArgument = 2;
constexpr int kCannotWrite = 1;

const char kUsage[] =
    "Usage: orvanta [--help | --version]\n"
    "Orvanta, a small exact arcade game. Run it without arguments to play:\n"
    "Left and Right move the bat, Enter launches the ball, Escape ends the game.\n"
    "Exit status: 0 the game ended; 1 the answer to --help or --version could not\n"
    "be written; 2 a bad argument; 255 the window or its OpenGL surface could not\n"
    "be made, or the display was lost or refused a request while playing.\n";

}  // namespace

CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args, const std::string& version) {
  CommandLineAnswer answer;
  if (args.empty()) {
    answer.play = true;
  } else if (args.size() == 1 && args[0] == "--version") {
    answer.out = "orvanta " + version + "\n";
  } else if (args.size() == 1 && args[0] == "--help") {
    answer.out = kUsage;
  } else {
    const bool known = args[0] == "--version" || args[0] == "--help";
    const std::string& odd = known ? args[1] : args[0];
    answer.status = kBadArgument;
    answer.error = "orvanta: " + std::string(known ? "unexpected" : "unknown") + " argument " + Quoted(odd) +
                   " (orvanta --help shows the usage)\n";
  }
  return answer;
}

std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, const std::string& version) {
  const CommandLineAnswer answer = ReadCommandLine(args, version);
  if (answer.play) return std::nullopt;
  // A version or usage that never reached its reader (a full disk, a closed descriptor) is no answer, and
  // a script reading it must not take the silence for success.
  if (std::fputs(answer.out.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    const int why = errno;
    std::fprintf(stderr, "orvanta: cannot write to standard output: %s\n", std::strerror(why));
    return kCannotWrite;
  }
  std::fputs(answer.error.c_str(), stderr);
  return answer.status;
}
