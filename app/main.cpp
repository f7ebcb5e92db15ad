// The process's entry point on the desktop, Linux and Windows alike (the browser has its own, in
// app/platform/web/): the command line, then the platform's services, the recording to write or to
// play back, the window, the start-up pictures and objects, and frames until the game ends.
// The only failure met while playing is a runtime error of the layers below (no window, no GL
// context, no texture): its text on standard error and exit status -1. A recording that cannot be
// made or read is refused before the window opens (status 2); one whose checkpoints the game does
// not pass ends the watching (status 5); once a recording has ended, its verdict stays in the
// caption over the last frame until Escape. Every line goes through platform::WriteErrorLine, which
// names the program.
#include <exception>
#include <memory>

#include "app/command_line.h"
#include "app/game.h"
#include "app/platform/platform.h"
#include "app/recording/recorded_play.h"
#include "app/recording/watch.h"
#include "app/rules.h"
#include "app/window.h"
#include "draw/draw.h"
#include "orvanta_version.h"

namespace {

constexpr int kBadRecording = 2;  // as a bad argument: nothing was played

int Refused(const std::string& why, int status = kBadRecording) {
  platform::WriteErrorLine(why);
  return status;
}

// While the game is recorded, a process ended at once (the display lost, the session ending) still
// writes the recording's last whole frame; the writer's destructor does it for every way out that
// unwinds.
class LastWords {
 public:
  explicit LastWords(RecordingWriter& writer) {
    platform::SetLastWords([&writer] { writer.WriteHeld(); });
  }
  LastWords(const LastWords&) = delete;
  LastWords& operator=(const LastWords&) = delete;
  ~LastWords() { platform::SetLastWords({}); }
};

// The caption, outside the game's frame, says a speed that is not the game's own.
void ShowSpeed(Window& window, int32_t speed) {
  if (speed == kFastestSpeed) return;
  const std::string caption = window.caption().empty() ? kCaption : window.caption();
  window.SetCaption(caption + " (" + std::to_string(speed) + " % speed)");
}

int Play(const PlayOptions& options) {
  Game game;  // bricks starts as an empty list, the tints at their fixed first state
  Window window;
  window.SetScale(options.scale);
  window.SetFullScreen(options.fullScreen);
  window.SetKeys(options.keys);
  window.SetSpeed(options.speed);
  RecordingWriter writer;
  std::string error;
  if (!options.recordTo.empty()) {
    if (!writer.Create(options.recordTo, {"orvanta", ORVANTA_VERSION, ORVANTA_SYSTEM}, error))
      return Refused(error);
    writer.HoldEveryFrame();
    window.RecordKeys([&writer](const KeyEvent& event) { writer.Event(event); });
  }
  const LastWords lastWords(writer);
  if (options.replayOf.empty()) {
    ShowSpeed(window, options.speed);
    const std::unique_ptr<Canvas> canvas = OpenGame(game, window, CanvasKind::kLive);
    if (!options.recordTo.empty()) return PlayRecorded(game, window, *canvas, writer);
    return RunGame(game, window, *canvas);
  }
  Watch watch = WatchFile(options.replayOf, kRules);
  if (watch.refused()) return Refused(watch.verdict().Told(), watch.verdict().status);
  window.PlayKeys(ScriptedKeys(watch.TakeEvents()));
  window.SetCaption(WatchingCaption(options.replayOf));
  ShowSpeed(window, options.speed);
  const std::unique_ptr<Canvas> canvas = OpenGame(game, window, CanvasKind::kLive);
  WatchRecording(game, window, *canvas, watch);
  if (!watch.ended()) return kGameEnded;  // the player's Escape
  const Verdict& verdict = watch.verdict();
  // A watch that passed says so in the caption; one that did not says why on standard error too.
  if (verdict.status != kGameEnded) platform::WriteErrorLine(verdict.Told());
  ShowVerdict(window, verdict);
  return verdict.status;
}

}  // namespace

// A Windows GUI program starts here too: MinGW's runtime calls main when there is one, and Visual
// Studio's linker is told to (app/platform/win32/CMakeLists.txt).
int main(int argc, char** argv) {
  platform::Startup();
  // --version and --help answer before any window opens, so they work with no display at all.
  const CommandLineOutcome command =
      AnswerCommandLine(platform::Arguments(argc, argv), {ORVANTA_VERSION, ORVANTA_FAILURE_STATUS});
  int status = command.status.value_or(0);
  if (!command.status) {
    try {
      status = Play(command.options);
    } catch (const std::exception& error) {
      // RuntimeError from the layers below, or the C++ runtime's own (out of memory): unhandled by
      // the game, so its text goes to standard error and the status is -1.
      platform::WriteErrorLine(error.what());
      status = -1;
    }
  }
  // Whatever happens to the display while the window closes, the game has told its ending.
  platform::GameOver(status);
  platform::Shutdown();
  return status;
}
