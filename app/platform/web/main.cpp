// The game in the browser: the entry points the page calls, and the page's loop. The browser
// calls the loop at its display's rate; a frame of the game runs through the game's own PlayFrame
// once the frame schedule's tick has come (the platform's sleep notes it), at most one a callback,
// so a 144 Hz display still plays 60 frames a second and a throttled tab plays slower. The last
// ball's three seconds are the same sleep. The player's game is recorded as it is played; after it
// the page shows its last frame, a line and the link that downloads the recording, and Enter plays
// a fresh game, as a new process would. A key script (or a recording, whose checkpoints are
// checked) plays the same way, or, to check a long one, at full speed with nothing drawn and a
// virtual clock, as the replay tool runs it; one the player picks or drops on the page takes the
// place of whatever plays.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/recording/checkpoints.h"
#include "app/game.h"
#include "app/recording/key_script.h"
#include "app/keyboard.h"
#include "app/platform/platform.h"
#include "app/platform/web/devices.h"
#include "app/platform/web/page.h"
#include "app/platform/web/page_recording.h"
#include "app/platform/web/loop_support.h"
#include "app/quoted.h"
#include "app/recording/script_loader.h"
#include "app/input/scripted_keys.h"
#include "app/recording/state_line.h"
#include "app/window.h"
#include "draw/draw.h"

namespace {

constexpr const char* kOverLine = "Game over \u2014 press Enter to play again";
constexpr const char* kScriptOverLine = "Game over \u2014 the script has been played";
// At full speed a callback runs frames for this long, then lets the browser show the page and
// pass on the console's lines.
constexpr double kFullSpeedSliceMs = 40.0;

// One game from its start-up to its end: a fresh one is what a new process would start.
struct PageGame {
  Game game;  // bricks starts as an empty list, the tints at their fixed first state
  Window window;
  std::unique_ptr<Canvas> canvas;
  std::unique_ptr<PageRecording> recording;  // the player's game; none for a script's
};

enum class Phase {
  kIdle,      // the page has not said what to play
  kPlaying,   // frames run as the schedule says
  kLastBall,  // the last ball is lost: the last frame stays three seconds
  kOver,      // the end line shows; Enter starts a fresh game
  kStopped,   // nothing more: the script's game is over, or the game could not run
};

// What a key script brings: its keys, the checkpoints a recording keeps, and where it ends.
struct Script {
  std::vector<KeyEvent> events;
  CheckpointCheck check;
  std::optional<int32_t> end;  // none: the script plays until its game ends
  std::string cutOff;          // set: the recording was cut off; said when it has played
  std::string name;            // quoted, for the page's line
  bool recording = false;      // it has a header: its checkpoints prove the game
};

struct PageLoop {
  Phase phase = Phase::kIdle;
  std::unique_ptr<PageGame> current;
  std::optional<Script> script;
  bool trace = false;
  bool fullSpeed = false;
  bool animating = false;  // the browser calls OnAnimationFrame
  std::string line;   // the state line being written
  Keyboard afterGame;  // the keys while the end line shows
};

PageLoop loop;

// The pictures' textures and the canvas go; the context stays with the page's canvas element,
// which keeps showing the last frame drawn onto it.
void EndPageGame() {
  PageGame* s = loop.current.get();
  if (s == nullptr) return;
  if (s->canvas) {
    FreeImage(*s->canvas, s->game.brickImage);
    FreeImage(*s->canvas, s->game.bgImage);
    s->canvas.reset();
  }
  platform::Shutdown();
  loop.current.reset();
}

// A runtime error of the layers below: one line in place of the game, and nothing more runs.
void Fail(const std::string& line) {
  EndPageGame();
  platform::WriteErrorLine(line);
  loop.phase = Phase::kStopped;
}

// What the page's line says while a script plays, and after.
std::string WatchingLine(const Script& script) { return "Watching " + script.name + " \u2014 Escape stops it"; }

std::string VerdictLine(const Script& script) {
  if (!script.cutOff.empty()) return script.cutOff;
  if (!script.recording) return kScriptOverLine;
  return "Game over \u2014 " + script.name + " played, its " + std::to_string(script.check.passed()) +
         " checkpoints passed";
}

void StartPageGame() {
  page::ShowLine(loop.script ? WatchingLine(*loop.script) : "");
  // The player's game keeps its pace by the canvas's buffer; a script keeps the buffer the shown
  // size asks for, as the checks and bug reports read its frames back from the canvas.
  web::WatchPace(!loop.script, loop.trace);
  loop.current = std::make_unique<PageGame>();
  PageGame& s = *loop.current;
  if (loop.script) {
    s.window.PlayKeys(ScriptedKeys(std::move(loop.script->events)));
  } else {
    s.recording = std::make_unique<PageRecording>(s.window);
    page::WithdrawGame();
  }
  try {
    s.canvas = OpenGame(s.game, s.window, loop.fullSpeed ? CanvasKind::kDark : CanvasKind::kLive);
    // The pictures were drawn on the canvas's own buffer as a scratch surface and read back, so it
    // holds them now: black again until the first frame, as a desktop window is.
    ClearFrame(*s.canvas);
    FinishDrawing(*s.canvas);
    loop.phase = Phase::kPlaying;
  } catch (const std::exception& error) {
    Fail(error.what());
  }
}

void EndGame() {
  if (loop.current && loop.current->recording) page::OfferGame(loop.current->recording->bytes());
  EndPageGame();
  if (loop.script) {
    // The script's game is what was asked for; another would have no keys.
    page::ShowLine(VerdictLine(*loop.script));
    loop.phase = Phase::kStopped;
    return;
  }
  page::ShowLine(kOverLine);
  // Keys pressed during the game or the last ball's wait are not a wish for another game.
  platform::PumpMessages(loop.afterGame);
  loop.afterGame.ReleaseAll();
  loop.phase = Phase::kOver;
}

void TraceFrame(const PageGame& s, FrameEnd end) {
  loop.line.clear();
  AppendStateLine(loop.line, s.game, s.window.frame(), end, WallInLine::kLeftOut);
  loop.line.pop_back();  // console.log ends the line itself
  page::Log(loop.line);
}

// After a scripted frame: false when the game is not to go on, the script's end come or one of a
// recording's checkpoints not passed (one line on the page and in the console, as any failure).
bool ScriptGoesOn(PageGame& s, FrameEnd end) {
  std::string mismatch;
  if (!loop.script->check.AfterFrame(s.game, s.window.frame(), end, mismatch)) {
    Fail(mismatch);
    return false;
  }
  if (end == FrameEnd::kGoOn && loop.script->end && s.window.frame() >= *loop.script->end) {
    EndGame();
    return false;
  }
  // Escape is the player's way out of watching, as on the desktop; the script's own keys end the
  // game it holds.
  if (end == FrameEnd::kGoOn && s.window.TakePlayerPresses(kKeyEscape) > 0) {
    const int32_t frame = s.window.frame();
    EndPageGame();
    page::ShowLine("Watching " + loop.script->name + " stopped at frame " + std::to_string(frame) + " (Escape)");
    loop.phase = Phase::kStopped;
    return false;
  }
  return true;
}

// One frame, when the schedule says it is due. False when nothing more is to run in this callback.
bool RunDueFrame() {
  if (web::Sleeping()) return false;
  PageGame& s = *loop.current;
  // The page's size for the game may have changed since the last frame; the canvas's buffer follows
  // it now, as the frame about to be drawn replaces what the resize wipes.
  if (web::FitCanvas()) s.canvas->SetDrawableScale(platform::ShownScale());
  FrameEnd end = FrameEnd::kGoOn;
  try {
    end = PlayFrame(s.game, s.window, *s.canvas);
  } catch (const std::exception& error) {
    Fail(error.what());
    return false;
  }
  if (loop.trace) TraceFrame(s, end);
  if (s.recording) s.recording->AfterFrame(s.game, s.window.frame(), end);
  if (loop.script && !ScriptGoesOn(s, end)) return false;
  if (end != FrameEnd::kLastBallLost) page::FramePresented(s.window.frame());
  // After the last ball PlayFrame's wait has set the platform's sleep to three seconds on.
  if (end == FrameEnd::kLastBallLost) loop.phase = Phase::kLastBall;
  if (end == FrameEnd::kEscape) EndGame();
  return loop.phase == Phase::kPlaying;
}

// At full speed the virtual clock is never behind, so frames run one after another for a slice
// of real time; at the game's pace, one a callback at the most.
void RunFrames() {
  if (!loop.fullSpeed) {
    RunDueFrame();
    return;
  }
  const double until = emscripten_performance_now() + kFullSpeedSliceMs;
  while (RunDueFrame() && emscripten_performance_now() < until) {
  }
}

// Where the pointer steers from: the bat's middle while a game is played.
std::optional<float> BatMiddle() {
  if (loop.phase != Phase::kPlaying || !loop.current) return std::nullopt;
  return loop.current->game.bat.x + static_cast<float>(TBat::kWidth) / 2.0f;
}

EM_BOOL OnAnimationFrame(double, void*) {
  web_devices::ReadFrame(BatMiddle());
  switch (loop.phase) {
    case Phase::kPlaying:
      RunFrames();
      break;
    case Phase::kLastBall:
      if (!web::Sleeping()) EndGame();
      break;
    case Phase::kOver:
      platform::PumpMessages(loop.afterGame);
      if (loop.afterGame.TakePresses(kKeyEnter) > 0) StartPageGame();
      break;
    case Phase::kIdle:
    case Phase::kStopped:
      break;
  }
  loop.animating = loop.phase != Phase::kStopped;
  return loop.animating ? EM_TRUE : EM_FALSE;
}

void Play(bool trace) {
  loop.trace = trace;
  if (loop.fullSpeed) web::UseVirtualClock();
  StartPageGame();
  if (loop.phase == Phase::kStopped || loop.animating) return;
  emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
  loop.animating = true;
}

// Whatever plays stops where it is, to make room for a script: the player's game unrecorded (its
// recording proves a game that was not over), a script's game without its verdict.
void StopPlaying() {
  EndPageGame();
  loop.script.reset();
  loop.phase = Phase::kStopped;
}

}  // namespace

// The page's entry points, called once the page knows what to play.
extern "C" {

// A game with the player's keys; `trace` prints each frame's state line to the console.
EMSCRIPTEN_KEEPALIVE void orvanta_play(int trace) {
  if (loop.phase == Phase::kIdle) Play(trace != 0);
}

// The game of a key script (the replay tool's format, a recording too): its `length` bytes as the
// file holds them, `name` as the page was given it; `fullSpeed` plays it as the replay tool does,
// nothing drawn and no waiting. It takes the place of whatever plays (a file the player picked or
// dropped while a game went on). A bad script is one line on the page and in the console, and
// nothing plays.
EMSCRIPTEN_KEEPALIVE void orvanta_play_script(const char* name, const char* bytes, int length, int trace,
                                              int fullSpeed) {
  StopPlaying();
  ScriptLoader loader;
  if (!loader.Add(std::string_view(bytes, static_cast<size_t>(length))) || !loader.Finish()) {
    loop.phase = Phase::kStopped;
    platform::WriteErrorLine("cannot play the script " + Quoted(name) + ": " + loader.error());
    return;
  }
  LoadedScript& loaded = loader.script();
  Script script;
  script.events = std::move(loaded.events);
  script.end = loaded.end;
  script.check = CheckpointCheck(std::move(loaded.recording.checkpoints));
  if (!loaded.cutOff.empty()) script.cutOff = Quoted(name) + ": " + loaded.cutOff;
  script.name = Quoted(name);
  script.recording = loaded.recording.header.has_value();
  loop.script = std::move(script);
  loop.fullSpeed = fullSpeed != 0;
  Play(trace != 0);
}

}  // extern "C"

int main() {
  // The clock's origin and the page's key and focus events; the game starts when the page says.
  platform::Startup();
  return 0;
}
