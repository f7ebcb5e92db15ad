// The game's command line: the options of play, --version, --help, and a one-line refusal of
// anything else. The entry point calls it before any window opens; the answer is written through
// the platform seam (on Windows, a window program's output needs the system's help to be seen).
#include "app/command_line.h"

#include <cmath>

#include "app/platform/platform.h"
#include "app/quoted.h"

namespace {

constexpr int kBadArgument = 2;
constexpr int32_t kLargestScale = 4;

// The usage, up to the window failure's status, which the system shows its own way.
const char kUsage[] =
    "Usage: orvanta [--record FILE | --replay FILE] [--scale N] [--fullscreen]\n"
    "               [--keys LEFT,RIGHT,LAUNCH,END] [--speed PERCENT]\n"
    "       orvanta FILE\n"
    "       orvanta --help | --version\n"
    "Orvanta, a small exact arcade game. Run it without arguments to play:\n"
    "Left and Right (or A and D) move the bat, Enter (or Space) launches the ball,\n"
    "Escape ends the game, F11 switches between the window and full screen.\n"
    "  --record FILE  write the game's keys and checkpoints to FILE as it is played\n"
    "                 (a recording: orvanta --replay FILE or orvanta-replay FILE plays it again)\n"
    "  --replay FILE  watch a recording (or a key script) played back at the game's pace,\n"
    "                 its checkpoints checked; Escape ends the watching\n"
    "  FILE           alone, as --replay FILE (a recording opened with the game)\n"
    "Recordings are named NAME.orvanta-game; orvanta-replay checks one at full speed.\n"
    "  --scale N      show the game N times as large, 1 to 4 (1.5 too: a whole N makes every\n"
    "                 pixel N x N, any other is smoothed); without it, the display's scale\n"
    "  --fullscreen   start in full screen: the game as large as fits, on black (F11)\n"
    "  --keys LEFT,RIGHT,LAUNCH,END\n"
    "                 the four keys that play, in place of the defaults (j,l,k,q, say):\n"
    "                 keys by their place on the keyboard, named as a US keyboard prints\n"
    "                 them: a-z, 0-9, f1-f10, f12, left, right, up, down, space, enter,\n"
    "                 escape, tab, backspace, insert, delete, home, end, pageup, pagedown,\n"
    "                 lshift, rshift, lctrl, rctrl, minus, equals, leftbracket,\n"
    "                 rightbracket, backslash, semicolon, quote, backquote, comma, period,\n"
    "                 slash, kp0-kp9, kpplus, kpminus, kpmultiply, kpdivide, kpdecimal\n"
    "  --speed PERCENT  play the same game slower: 50 to 100 (100, the default, is 60\n"
    "                 frames a second; 50 is 30); recordings replay alike at any speed\n"
    "Exit status: 0 the game ended; 1 the answer to --help or --version could not\n"
    "be written; 2 a bad argument, or a FILE that cannot be created or read, or\n"
    "holds a bad line; 5 a recording's checkpoint differs from the game played back,\n"
    "or its checkpoints leave frames unchecked; 6 the recording was cut off inside its\n"
    "last line: it played up to its last checkpoint;\n";
const char kUsageWindowFailure[] =
    " the window or its OpenGL surface could not be made, or the display was\n"
    "lost or refused a request while playing.\n";

std::string Refusal(const std::string& why) {
  return why + " (orvanta --help shows the usage)";
}

// The number after --scale: digits, then a point and digits if it is not whole ("1.5"), from 1 to
// kLargestScale; false with `why` set otherwise. Read by hand, so no locale's decimal comma
// applies.
bool ReadScale(const std::string& text, double& scale, std::string& why) {
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  const auto digits = [](const std::string& part) {
    return !part.empty() && part.size() <= 9 &&
           part.find_first_not_of("0123456789") == std::string::npos;
  };
  if (digits(whole) && (point == std::string::npos || digits(fraction))) {
    scale = std::stod("0" + whole);
    if (!fraction.empty())
      scale += std::stod(fraction) / std::pow(10.0, static_cast<double>(fraction.size()));
    if (scale >= 1.0 && scale <= kLargestScale) return true;
  }
  why = "--scale takes a number from 1 to " + std::to_string(kLargestScale) + " (1.5, say), not " +
        Quoted(text);
  return false;
}

}  // namespace

bool ReadSpeed(const std::string& text, int32_t& speed, std::string& why) {
  const std::string digits =
      !text.empty() && text.back() == '%' ? text.substr(0, text.size() - 1) : text;
  if (!digits.empty() && digits.size() <= 3 &&
      digits.find_first_not_of("0123456789") == std::string::npos) {
    const int32_t value = std::stoi(digits);
    if (value >= kSlowestSpeed && value <= kFastestSpeed) {
      speed = value;
      return true;
    }
  }
  why = "takes a whole percent from " + std::to_string(kSlowestSpeed) + " to " +
        std::to_string(kFastestSpeed) + " (50, say), not " + Quoted(text);
  return false;
}

namespace {

// A lone name, as "Open with", a file dropped on the program and a double-clicked recording give
// it: the recording to watch.
bool IsLoneFile(const std::vector<std::string>& args) {
  return args.size() == 1 && !args[0].empty() && args[0][0] != '-';
}

// The options of play, one after another; `why` says what is wrong with the first bad one.
bool ReadPlayOptions(const std::vector<std::string>& args, PlayOptions& options, std::string& why) {
  if (IsLoneFile(args)) {
    options.replayOf = args[0];
    return true;
  }
  bool seen[6] = {};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const int which = arg == "--record"       ? 0
                      : arg == "--replay"     ? 1
                      : arg == "--scale"      ? 2
                      : arg == "--fullscreen" ? 3
                      : arg == "--keys"       ? 4
                      : arg == "--speed"      ? 5
                                              : -1;
    if (which < 0) {
      const bool answers = arg == "--version" || arg == "--help";
      why = (answers ? "unexpected argument " : "unknown argument ") + Quoted(arg);
      return false;
    }
    if (seen[which]) {
      why = arg + " may be given once";
      return false;
    }
    seen[which] = true;
    if (which == 3) {
      options.fullScreen = true;
      continue;
    }
    if (i + 1 == args.size() || args[i + 1].empty()) {
      why = arg + (which == 2   ? " needs a number"
                   : which == 4 ? " needs four key names, LEFT,RIGHT,LAUNCH,END (j,l,k,q, say)"
                   : which == 5 ? " needs a percent, 50 to 100"
                                : " needs a file name");
      return false;
    }
    const std::string& value = args[++i];
    if (which == 0) options.recordTo = value;
    if (which == 1) options.replayOf = value;
    if (which == 2 && !ReadScale(value, options.scale, why)) return false;
    if ((which == 4 && !options.keys.Read(value, why)) ||
        (which == 5 && !ReadSpeed(value, options.speed, why))) {
      why = arg + " " + why;
      return false;
    }
  }
  if (seen[0] && seen[1]) {
    why = "--record and --replay cannot go together";
    return false;
  }
  return true;
}

}  // namespace

CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args,
                                  const ProgramFacts& program) {
  CommandLineAnswer answer;
  const bool answers = !args.empty() && (args[0] == "--version" || args[0] == "--help");
  std::string why;
  if (answers && args.size() > 1) {
    why = "unexpected argument " + Quoted(args[1]);
  } else if (answers) {
    answer.out = args[0] == "--version" ? "orvanta " + program.version + "\n"
                                        : kUsage + program.failureStatus + kUsageWindowFailure;
    return answer;
  } else if (ReadPlayOptions(args, answer.options, why)) {
    answer.play = true;
    return answer;
  }
  answer.options = PlayOptions{};
  answer.status = kBadArgument;
  answer.error = Refusal(why);
  return answer;
}

CommandLineOutcome AnswerCommandLine(const std::vector<std::string>& args,
                                     const ProgramFacts& program) {
  const CommandLineAnswer answer = ReadCommandLine(args, program);
  if (answer.play) return {std::nullopt, answer.options};
  // A version or usage that never reached its reader (a full disk, a closed pipe) is no answer, and
  // a script reading it must not take the silence for success.
  std::string why;
  if (!answer.out.empty() && !platform::WriteOutput(answer.out, why)) {
    platform::WriteErrorLine("cannot write to standard output: " + why);
    return {kCannotWriteAnswer, {}};
  }
  if (!answer.error.empty()) platform::WriteErrorLine(answer.error);
  return {answer.status, {}};
}
