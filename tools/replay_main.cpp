// orvanta-replay: runs the game's own start-up and frame loop with no window, keys from a script
// and a virtual clock, and prints one line of JSON per frame.
//
//   orvanta-replay [--frames N] [--wall] [--png F:PATH]... [SCRIPT]
//
// Exit status: 0 the run ended (the game ended or N frames ran); 1 a frame asked for with --png
// was never presented; 2 a bad command line or script (nothing is run); 3 the offscreen OpenGL
// context, a picture or a PNG file could not be made.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tools/png.h"
#include "tools/replay.h"
#include "tools/replay_script.h"

namespace {

constexpr const char* kUsage = "usage: orvanta-replay [--frames N] [--wall] [--png F:PATH]... [SCRIPT]";

struct Options {
  int32_t frames = 1000000;
  bool wall = false;
  std::map<int32_t, std::string> pngs;  // frame -> path
  std::string script;                   // empty: standard input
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
    throw Failure(2, what + " must be a whole number from 1, not '" + text + "'");
  return value;
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--frames" || arg == "--png") {
      if (!hasValue) throw Failure(2, arg + " needs a value; " + kUsage);
      const std::string value = argv[++i];
      if (arg == "--frames") {
        options.frames = PositiveNumber(value, "--frames");
        continue;
      }
      const auto colon = value.find(':');
      if (colon == std::string::npos || colon + 1 == value.size())
        throw Failure(2, "--png takes FRAME:PATH, not '" + value + "'");
      const int32_t frame = PositiveNumber(value.substr(0, colon), "the frame of --png");
      if (!options.pngs.emplace(frame, value.substr(colon + 1)).second)
        throw Failure(2, "--png names frame " + std::to_string(frame) + " twice");
    } else if (arg == "--wall") {
      options.wall = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw Failure(2, "unknown option '" + arg + "'; " + kUsage);
    } else if (haveScript) {
      throw Failure(2, std::string("only one script may be given; ") + kUsage);
    } else {
      options.script = arg;
      haveScript = true;
    }
  }
  return options;
}

std::vector<virtual_platform::KeyEvent> ReadScript(const Options& options) {
  std::vector<virtual_platform::KeyEvent> events;
  std::string error;
  bool parsed = false;
  if (options.script.empty()) {
    parsed = ParseScript(std::cin, events, error);
  } else {
    // A folder opens as a stream on Linux and reads as empty; it is no script.
    std::error_code ignored;
    if (std::filesystem::is_directory(options.script, ignored))
      throw Failure(2, options.script + " is a folder, not a script");
    std::ifstream file(options.script);
    if (!file) throw Failure(2, "cannot read the script " + options.script);
    parsed = ParseScript(file, events, error);
    if (file.bad()) throw Failure(2, "cannot read the script " + options.script);
    error = options.script + ": " + error;
  }
  if (!parsed) throw Failure(2, error);
  return events;
}

// The shortest decimal that reads back to the same 32-bit float.
void AppendFloat(std::string& out, float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

void AppendInt(std::string& out, int32_t value) { out += std::to_string(value); }

void AppendWall(std::string& out, const BrickList& bricks) {
  out += ",\"wall\":[";
  for (int32_t i = 0; i < bricks.Count(); ++i) {
    const TBrick& b = bricks.At(i);
    out += i == 0 ? "[" : ",[";
    for (int32_t v : {b.x, b.y, b.r, b.g, b.b, static_cast<int32_t>(b.hit)}) AppendInt(out, v), out += ',';
    AppendFloat(out, b.rotation), out += ',';
    AppendFloat(out, b.alpha), out += ',';
    AppendFloat(out, b.spin), out += ']';
  }
  out += ']';
}

void AppendFrame(std::string& out, const Replay& replay, FrameEnd end, bool wall) {
  const Game& g = replay.game;
  out += "{\"frame\":", AppendInt(out, replay.frame());
  out += ",\"score\":", AppendInt(out, g.score);
  out += ",\"level\":", AppendInt(out, g.level);
  out += ",\"lives\":", AppendInt(out, g.lives);
  out += ",\"bat\":", AppendFloat(out, g.bat.x);
  out += ",\"ball\":[", AppendFloat(out, g.ball.x);
  out += ',', AppendFloat(out, g.ball.y);
  out += ',', AppendFloat(out, g.ball.dx);
  out += ',', AppendFloat(out, g.ball.dy);
  out += ',', AppendInt(out, g.ball.launched);
  out += "],\"bricks\":", AppendInt(out, g.bricks.Count());
  out += ",\"angle\":", AppendFloat(out, g.bg.angle);
  out += ",\"end\":";
  out += end == FrameEnd::kEscape ? "\"escape\"" : end == FrameEnd::kLost ? "\"lost\"" : "null";
  if (wall) AppendWall(out, g.bricks);
  out += "}\n";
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
    const bool written = std::fwrite(text_.data(), 1, text_.size(), stdout) == text_.size();
    text_.clear();
    if (!written || std::fflush(stdout) != 0) throw Failure(3, "cannot write the frames to standard output");
  }

 private:
  std::string text_;
};

int Run(const Options& options) {
  const auto events = ReadScript(options);
  std::map<int32_t, std::string> pending = options.pngs;
  Replay* running = nullptr;
  auto onSwap = [&](int32_t frame) {
    const auto wanted = pending.find(frame);
    if (wanted == pending.end()) return;
    std::string error;
    const PixelBuffer pixels = GrabBackBuffer(*running->canvas, 0, 0, kScreenWidth, kScreenHeight);
    if (!WriteRgbPng(wanted->second, pixels, error)) throw Failure(3, error);
    pending.erase(wanted);
  };
  Replay replay(events, !options.pngs.empty(), onSwap);
  running = &replay;

  Output out;
  FrameEnd end = FrameEnd::kGoOn;
  try {
    while (end == FrameEnd::kGoOn && replay.frame() < options.frames) {
      end = replay.Step();
      AppendFrame(out.text(), replay, end, options.wall);
      out.FlushIfLarge();
    }
  } catch (const Failure&) {
    out.Flush();  // the frames that did run are still reported
    throw;
  }
  out.Flush();
  for (const auto& [frame, path] : pending)
    std::cerr << "orvanta-replay: frame " << frame << " was never presented; " << path << " not written\n";
  return pending.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(ParseArguments(argc, argv));
  } catch (const Failure& failure) {
    std::fflush(stdout);
    std::cerr << "orvanta-replay: " << failure.message << '\n';
    return failure.status;
  } catch (const std::exception& error) {  // RuntimeError from the drawing layer, or out of memory
    std::fflush(stdout);
    std::cerr << "orvanta-replay: " << error.what() << '\n';
    return 3;
  }
}
