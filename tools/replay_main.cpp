// orvanta-replay: runs the game's own start-up and frame loop with no window, keys from a script
// and a virtual clock, and prints one line of JSON per frame. A script that is a recording has its
// checkpoints checked as the frames run, and plays up to the recording's end; its verdict is one
// line on standard error, in the words of the game's caption ("played, its 12 checkpoints passed").
//
//   orvanta-replay [--frames N] [--wall] [--png F:PATH]... [--record OUT] [--quiet] [SCRIPT]
//   orvanta-replay --help
//
// Without --frames the run goes on until the game ends (Escape or the last ball) or the recording
// ends, or at the latest after frame 2147483647, the last a script can name. --record OUT writes
// the run as a recording: the header, the key events as the game took them, and the checkpoints.
// --quiet prints no frame lines: the verdict alone, for a player checking a game sent to them.
//
// Exit status: 0 the run ended; 1 a frame asked for with --png was never presented; 2 a bad command
// line or script, a script that cannot be read, or an OUT that cannot be made (nothing is run); 3
// the offscreen OpenGL context, a picture or a PNG file could not be made, or the frame lines or
// the recording could not be written; 4 --frames stopped the run before the script's last event or
// checkpoint; 5 the game's state after a frame differs from the recording's checkpoint (the line
// names the frame and both states; the run stops there), or a recording's checkpoints leave frames
// unchecked (nothing runs); 6 a recording cut off inside its last line ran to its last checkpoint
// and passed it; 5 too for a recording made under other rules than the tool's, or for checkpoints
// in a file with no recording's header (nothing runs). When both 1 and 4 apply, the status is 1,
// and its line the only one. The help that cannot be written is status 3 as well.
// Every error line goes through platform::WriteErrorLine, which puts the tool's name first.
//
// For the tests only: ORVANTA_REPLAY_CHANGED_RULE=lost-ball-costs-two plays by one changed rule, in
// the tests' copy of the tool (orvanta-replay-changed-rule) alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/recording/checkpoints.h"
#include "app/recording/key_script.h"
#include "app/platform/platform.h"
#include "app/quoted.h"
#include "app/recording/recording.h"
#include "app/recording/script_loader.h"
#include "app/recording/state_line.h"
#include "app/recording/watch.h"
#include "orvanta_version.h"
#include "tools/changed_rule.h"
#include "tools/png.h"
#include "tools/headless_game.h"

namespace {

constexpr const char* kUsage =
    "usage: orvanta-replay [--frames N] [--wall] [--png F:PATH]... [--record OUT] [--quiet] "
    "[SCRIPT]";
constexpr const char* kHelp =
    "Runs the game with keys from SCRIPT (standard input when none is named) and prints one line "
    "of\n"
    "JSON per frame. A SCRIPT that is a recording has its checkpoints checked and plays up to its "
    "end,\n"
    "and its verdict is one line on standard error.\n"
    "  --frames N    stop after N frames (without it: when the game or the recording ends)\n"
    "  --wall        add the bricks to every line\n"
    "  --png F:PATH  write frame F, as it would be presented, to the PNG file PATH\n"
    "  --record OUT  write the run as a recording to OUT: its keys and checkpoints\n"
    "  --quiet       print no frame lines: the verdict alone\n"
    "Exit status: 0 the run ended; 1 a --png frame was never presented; 2 a bad command line or\n"
    "script, a script that cannot be read, or an OUT that cannot be made; 3 no OpenGL context,\n"
    "picture or PNG could be made, or the frame lines or OUT could not be written;\n"
    "4 --frames stopped the run before the script's last event or checkpoint (1 wins over 4);\n"
    "5 a frame's state differs from the recording's checkpoint (the run stops there), or the\n"
    "recording's checkpoints leave frames unchecked (nothing runs); 6 the recording was cut off\n"
    "inside its last line: it ran and was checked up to its last checkpoint.\n"
    "A recording made under other rules than this game's is status 5, and nothing runs.\n";

struct Options {
  std::optional<int32_t> frames;  // none: until the game ends
  bool help = false;
  bool wall = false;
  bool quiet = false;
  std::map<int32_t, std::string> pngs;  // frame -> path
  std::string script;                   // empty: standard input
  std::string recordTo;                 // empty: no recording
};

class Failure {
 public:
  Failure(int status, std::string message) : status(status), message(std::move(message)) {}
  int status;
  std::string message;
};

int32_t PositiveNumber(const std::string& text, const std::string& what) {
  int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || value < 1)
    throw Failure(2, what + " must be a whole number from 1, not " + Quoted(text));
  return value;
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--frames" || arg == "--png" || arg == "--record") {
      if (!hasValue) throw Failure(2, arg + " needs a value; " + kUsage);
      const std::string value = argv[++i];
      if (arg == "--record") {
        if (!options.recordTo.empty())
          throw Failure(2, std::string("--record may be given once; ") + kUsage);
        if (value.empty()) throw Failure(2, std::string("--record needs a file name; ") + kUsage);
        options.recordTo = value;
        continue;
      }
      if (arg == "--frames") {
        if (options.frames) throw Failure(2, std::string("--frames may be given once; ") + kUsage);
        options.frames = PositiveNumber(value, "--frames");
        continue;
      }
      const auto colon = value.find(':');
      if (colon == std::string::npos || colon + 1 == value.size())
        throw Failure(2, "--png takes FRAME:PATH, not " + Quoted(value));
      const int32_t frame = PositiveNumber(value.substr(0, colon), "the frame of --png");
      if (!options.pngs.emplace(frame, value.substr(colon + 1)).second)
        throw Failure(2, "--png names frame " + std::to_string(frame) + " twice");
    } else if (arg == "--wall") {
      options.wall = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--help") {
      options.help = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw Failure(2, "unknown option " + Quoted(arg) + "; " + kUsage);
    } else if (haveScript) {
      throw Failure(2, std::string("only one script may be given; ") + kUsage);
    } else if (arg.empty()) {
      // Standard input is the script when none is named; an empty name is no name for it.
      throw Failure(2, std::string("the script's name is empty; ") + kUsage);
    } else {
      options.script = arg;
      haveScript = true;
    }
  }
  return options;
}

// Feeds `fd` to `loader` (see LoadFile), then closes it unless it is standard input. Read through
// read(2) underneath, so that every error of the source is seen: a folder, a closed descriptor or
// an unreadable file is no empty script. Returns 0 or the errno of the failure.
int ReadLines(int fd, ScriptLoader& loader) {
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    const int failed = errno;
    if (fd != STDIN_FILENO) close(fd);
    return failed;
  }
  const int failed = LoadFile(file, loader);
  if (fd == STDIN_FILENO) return failed;  // left open: nothing more is read from it
  std::fclose(file);
  return failed;
}

// A regular file on standard input is read through a descriptor of its own, opened by name as a
// script path is, from the same place on. The inherited one can stand for what is no longer there
// and read as empty: the shell opens `< /proc/self/mem` before it starts this program, so it is the
// memory of the image that exec replaced. Anything else, or a file that cannot be opened anew, is
// read as it was handed over.
int StandardInput() {
  struct stat info;
  if (fstat(STDIN_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return STDIN_FILENO;
  // Handed over for writing only, it is not to be read, whatever the file allows.
  if ((fcntl(STDIN_FILENO, F_GETFL) & O_ACCMODE) == O_WRONLY) return STDIN_FILENO;
  const off_t at = lseek(STDIN_FILENO, 0, SEEK_CUR);
  const int fd = open("/proc/self/fd/0", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return STDIN_FILENO;
  if (at < 0 || lseek(fd, at, SEEK_SET) != at) {
    close(fd);
    return STDIN_FILENO;
  }
  return fd;
}

// The watch of the script the options name, refused (nothing runs) with its one line.
Watch ReadScript(const Options& options, int32_t rules) {
  ScriptLoader loader;
  const bool named = !options.script.empty();
  const std::string name = named ? Quoted(options.script) : std::string();
  const int fd = named ? open(options.script.c_str(), O_RDONLY | O_CLOEXEC) : StandardInput();
  if (fd < 0) throw Failure(2, "cannot read the script " + name + ": " + std::strerror(errno));
  const int error = ReadLines(fd, loader);
  if (error == EISDIR) throw Failure(2, name + " is a folder, not a script");
  if (error && !named)
    throw Failure(
        2, std::string("cannot read the script from standard input: ") + std::strerror(error));
  if (error) throw Failure(2, "cannot read the script " + name + ": " + std::strerror(error));
  // With --frames, a script with no line at all is a game without keys; without, it would never
  // end.
  Watch watch(loader, options.script, rules, options.frames.has_value());
  if (watch.refused()) throw Failure(watch.verdict().status, watch.verdict().Told());
  return watch;
}

// The frame lines go out in large writes. A write that fails (a full disk, say) ends the run: the
// lines are the tool's result, so losing them is not success.
class Output {
 public:
  std::string& text() { return text_; }
  void FlushIfLarge() {
    if (text_.size() > (1 << 16)) Flush();
  }
  void Flush() {
    std::string why;
    const bool written = text_.empty() || platform::WriteOutput(text_, why);
    text_.clear();
    if (!written) throw Failure(3, "cannot write the frames to standard output: " + why);
  }

 private:
  std::string text_;
};

int Run(const Options& options) {
  ChangedRule rule;
  std::string why;
  if (!rule.ReadEnvironment(why)) throw Failure(2, why);
  Watch watch = ReadScript(options, rule.Rules());
  RecordingWriter writer;
  if (!options.recordTo.empty() &&
      !writer.Create(options.recordTo,
                     {"orvanta-replay", ORVANTA_VERSION, ORVANTA_SYSTEM, rule.Rules()}, why))
    throw Failure(2, why);
  const int32_t frames = options.frames.value_or(std::numeric_limits<int32_t>::max());
  std::map<int32_t, std::string> pending = options.pngs;
  HeadlessGame* running = nullptr;
  auto onSwap = [&](int32_t frame) {
    const auto wanted = pending.find(frame);
    if (wanted == pending.end()) return;
    std::string error;
    const PixelBuffer pixels = GrabBackBuffer(*running->canvas, 0, 0, kScreenWidth, kScreenHeight);
    if (!WriteRgbPng(wanted->second, pixels, error))
      throw Failure(3, "cannot write frame " + std::to_string(frame) + " to " +
                           Quoted(wanted->second) + ": " + error);
    pending.erase(wanted);
  };
  HeadlessGame replay(watch.TakeEvents(),
                      options.pngs.empty() ? CanvasKind::kDark : CanvasKind::kLive, onSwap);
  running = &replay;
  if (!options.recordTo.empty())
    replay.window.RecordKeys([&writer](const KeyEvent& event) { writer.Event(event); });

  Output out;
  FrameEnd end = FrameEnd::kGoOn;
  try {
    for (bool goesOn = true; goesOn && replay.frame() < frames;) {
      rule.BeforeFrame(replay.game);
      end = replay.Step();
      rule.AfterFrame(replay.game);
      if (!options.quiet) {
        AppendStateLine(out.text(), replay.game, replay.frame(), end,
                        options.wall ? WallInLine::kListed : WallInLine::kLeftOut);
        out.FlushIfLarge();
      }
      goesOn = watch.AfterFrame(replay.game, replay.frame(), end);
      if (watch.verdict().status == kCheckpointMismatch) break;
      writer.AfterFrame(replay.game, replay.frame(), end);
      if (const std::string failure = writer.TakeFailure(); !failure.empty())
        throw Failure(3, failure);
    }
  } catch (...) {
    out.Flush();  // the frames that did run are still reported
    throw;
  }
  out.Flush();
  const Verdict& verdict = watch.verdict();
  if (verdict.status == kCheckpointMismatch) throw Failure(kCheckpointMismatch, verdict.line);
  writer.Finish(replay.game, replay.frame(), end);
  if (const std::string failure = writer.TakeFailure(); !failure.empty()) throw Failure(3, failure);
  // A frame asked for and never presented wins over --frames stopping early: its line alone.
  if (!pending.empty()) {
    const auto& [frame, path] = *pending.begin();
    throw Failure(
        1, "frame " + std::to_string(frame) + " was never presented; " + Quoted(path) +
               " not written" +
               (pending.size() > 1 ? " (nor " + std::to_string(pending.size() - 1) + " later ones)"
                                   : ""));
  }
  // Events that never ran would make the printed frames look like the script's whole answer.
  if (!watch.ended() && watch.lastNamedFrame() > replay.frame())
    throw Failure(4, "--frames stopped the run at frame " + std::to_string(replay.frame()) +
                         ", before the script's events or checkpoints up to frame " +
                         std::to_string(watch.lastNamedFrame()));
  // Every checkpoint up to the cut passed; what the recording lost past it is not.
  if (verdict.status == kCutOff) throw Failure(kCutOff, verdict.line);
  // A recording checked to its end says so, as the game's caption does; a key script's frames are
  // its whole answer.
  if (watch.ended() && watch.recording()) platform::WriteErrorLine(verdict.line);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that went away mid-run would otherwise end the tool by SIGPIPE, status 141 and no
  // line: ignored, the write fails and is told with its status, 3.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    const Options options = ParseArguments(argc, argv);
    if (options.help) {
      std::string why;
      if (!platform::WriteOutput(std::string(kUsage) + "\n" + kHelp, why))
        throw Failure(3, "cannot write the help to standard output: " + why);
      return 0;
    }
    return Run(options);
  } catch (const Failure& failure) {
    platform::WriteErrorLine(failure.message);
    return failure.status;
  } catch (const std::exception& error) {  // RuntimeError from the drawing layer, or out of memory
    platform::WriteErrorLine(error.what());
    return 3;
  }
}
