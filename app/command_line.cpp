// The game's command line: --version, --help, and a one-line refusal of anything else.
// Knows no platform; the entry point calls it before the platform starts.
#include "app/command_line.h"

#include <cstdio>

namespace {

constexpr int kBadArgument = 2;

const char kUsage[] =
    "Usage: orvanta [--help | --version]\n"
    "Orvanta, a small exact arcade game. Run it without arguments to play:\n"
    "Left and Right move the bat, Enter launches the ball, Escape ends the game.\n"
    "Exit status: 0 the game ended; 2 a bad argument; 255 the window or its\n"
    "OpenGL surface could not be made.\n";

// An argument is shown back inside one line: control characters (a newline, an escape sequence
// for the terminal) would break that line or act on the terminal, so each shows as '?'.
std::string Printable(const std::string& argument) {
  std::string shown;
  for (const char c : argument) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  return shown;
}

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
    answer.error = "orvanta: " + std::string(known ? "unexpected" : "unknown") + " argument '" + Printable(odd) +
                   "' (orvanta --help shows the usage)\n";
  }
  return answer;
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, const std::string& version) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  const CommandLineAnswer answer = ReadCommandLine(args, version);
  if (answer.play) return std::nullopt;
  std::fputs(answer.out.c_str(), stdout);
  std::fputs(answer.error.c_str(), stderr);
  std::fflush(stdout);
  return answer.status;
}
