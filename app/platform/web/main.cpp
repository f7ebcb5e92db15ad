// The game in the browser: the entry points the page calls, and the page's loop. The browser
// calls the loop at its display's rate; a frame of the game runs through the game's own PlayFrame
// once the frame schedule's tick has come (the platform's sleep notes it), at most one a callback,
// so a 144 Hz display still plays 60 frames a second and a throttled tab plays slower. The last
// ball's three seconds are the same sleep. The player's game is recorded as it is played; after it
// the page shows its last frame, a line and the link that downloads the recording (kept until the
// next game is over), and Enter plays a fresh game, as a new process would. A key script (or a
// recording, whose checkpoints are checked) plays the same way, or, to check a long one, at full
// speed with nothing drawn and a virtual clock, as the replay tool runs it; one the player picks or
// drops on the page takes the place of whatever plays, and after it, or after its refusal, Enter
// plays a game of the player's again.
// The page's address may choose the keys and the speed, for every game and script the page plays.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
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
#include "app/recording/watch.h"
#include "app/rules.h"
#include "app/input/scripted_keys.h"
#include "app/recording/state_line.h"
#include "app/window.h"
#include "draw/draw.h"

namespace {

constexpr int kBadChoice = 2;  // as the desktop's bad argument
// The frames a second the game's schedule keeps at full speed (OpenGame's), the pace to keep.
constexpr double kGameFrameRate = 60.0;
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

// A key script or a recording being watched: the game's one watch, and the name the page shows.
struct Script {
  Watch watch;
  std::string name;  // quoted, for the page's line
};

struct PageLoop {
  Phase phase = Phase::kIdle;
  std::unique_ptr<PageGame> current;
  std::optional<Script> script;
  bool trace = false;
  bool fullSpeed = false;
  bool animating = false;  // the browser calls OnAnimationFrame
  bool leadOn = false;  // after the script, Enter plays a game of the player's (else nothing more)
  int32_t said[3] = {-1, -1, -1};   // the score, spare balls and level last told to the page
  std::string line;                 // the state line being written
  Keyboard afterGame;               // the keys while the end line shows
  KeyChoice keys;                   // ?keys=
  std::string launchKey = "Enter";  // the key that launches, as the end line names it
  int32_t speed = kFastestSpeed;    // ?speed=
};

PageLoop loop;

// After a watch, a refused file or Escape while watching: how the player goes on.
std::string LeadOnWords() {
  return " \u2014 press " + loop.launchKey + " to play a new game";
}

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
std::string WatchingLine(const Script& script) {
  return "Watching " + script.name + " \u2014 Escape stops it";
}

// The watch's verdict, as the desktop's caption and the replay tool say it; over, the game is.
std::string VerdictLine(const Verdict& verdict) {
  return verdict.status == kGameEnded ? "Game over \u2014 " + verdict.line : verdict.line;
}

void StartPageGame() {
  page::ShowLine(loop.script ? WatchingLine(*loop.script) : "");
  // The player's game keeps its pace by the canvas's buffer; a script keeps the buffer the shown
  // size asks for, as the checks and bug reports read its frames back from the canvas.
  web::WatchPace(!loop.script, loop.trace, kGameFrameRate * loop.speed / kFastestSpeed);
  loop.current = std::make_unique<PageGame>();
  PageGame& s = *loop.current;
  s.window.SetKeys(loop.keys);
  s.window.SetSpeed(loop.speed);
  if (loop.script) {
    s.window.PlayKeys(ScriptedKeys(loop.script->watch.TakeEvents()));
  } else {
    // The link to the last game stays until this one is over and takes its place.
    s.recording = std::make_unique<PageRecording>(s.window);
  }
  page::ShowPlaying(loop.script ? "watch" : "game");
  loop.said[0] = loop.said[1] = loop.said[2] = -1;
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

// Keys pressed during the game or the last ball's wait are not a wish for another game.
void AwaitNewGame() {
  platform::PumpMessages(loop.afterGame);
  loop.afterGame.ReleaseAll();
  loop.phase = Phase::kOver;
  page::ShowPlaying("");
}

// The line says what happened and how to go on; Enter (a tap, a pad's A) then plays a new game of
// the player's, at the game's pace.
void LeadOn(const std::string& line) {
  page::ShowLine(line + LeadOnWords());
  loop.script.reset();
  AwaitNewGame();
}

void EndGame() {
  if (loop.current && loop.current->recording) page::OfferGame(loop.current->recording->bytes());
  EndPageGame();
  if (loop.script && loop.leadOn) {
    LeadOn(VerdictLine(loop.script->watch.verdict()));
    return;
  }
  if (loop.script) {
    // The script's game is what was asked for; another would have no keys.
    page::ShowLine(VerdictLine(loop.script->watch.verdict()));
    loop.phase = Phase::kStopped;
    page::ShowPlaying("");
    return;
  }
  page::ShowLine("Game over \u2014 press " + loop.launchKey + " to play again");
  AwaitNewGame();
}

void TraceFrame(const PageGame& s, FrameEnd end) {
  loop.line.clear();
  AppendStateLine(loop.line, s.game, s.window.frame(), end, WallInLine::kLeftOut);
  loop.line.pop_back();  // console.log ends the line itself
  page::Log(loop.line);
}

// After a scripted frame: false when the game is not to go on, the watch ended before the game's
// own end (a checkpoint not passed: one line on the page and in the console, as any failure), or
// the player's Escape. The game's own end (the last ball, its Escape) goes on as a game's does.
bool ScriptGoesOn(PageGame& s, FrameEnd end) {
  Watch& watch = loop.script->watch;
  const bool goesOn = watch.AfterFrame(s.game, s.window.frame(), end);
  if (watch.verdict().status == kCheckpointMismatch) {
    Fail(watch.verdict().line);
    return false;
  }
  if (!goesOn && end == FrameEnd::kGoOn) {
    EndGame();
    return false;
  }
  // Escape is the player's way out of watching, as on the desktop; the script's own keys end the
  // game it holds.
  if (end == FrameEnd::kGoOn && s.window.TakePlayerPresses(kKeyEscape) > 0) {
    const int32_t frame = s.window.frame();
    EndPageGame();
    const std::string stopped = "Watching " + loop.script->name + " stopped at frame " +
                                std::to_string(frame) + " (Escape)";
    if (loop.leadOn) {
      LeadOn(stopped);
    } else {
      page::ShowLine(stopped);
      loop.phase = Phase::kStopped;
      page::ShowPlaying("");
    }
    return false;
  }
  return true;
}

// The panel's numbers for the page's screen reader line, when one of them has changed.
void TellStatus(const Game& game) {
  const int32_t now[3] = {game.score, game.lives, game.level};
  if (std::equal(now, now + 3, loop.said)) return;
  std::copy(now, now + 3, loop.said);
  page::TellStatus(game.score, game.lives, game.level);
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
  if (!loop.fullSpeed) TellStatus(s.game);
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
    case Phase::kPlaying: RunFrames(); break;
    case Phase::kLastBall:
      if (!web::Sleeping()) EndGame();
      break;
    case Phase::kOver:
      platform::PumpMessages(loop.afterGame);
      if (loop.afterGame.TakePresses(kKeyEnter) > 0) StartPageGame();
      break;
    case Phase::kIdle:
    case Phase::kStopped: break;
  }
  loop.animating = loop.phase != Phase::kStopped;
  return loop.animating ? EM_TRUE : EM_FALSE;
}

void Animate() {
  if (loop.phase == Phase::kStopped || loop.animating) return;
  emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
  loop.animating = true;
}

void Play(bool trace) {
  loop.trace = trace;
  if (loop.fullSpeed) web::UseVirtualClock();
  StartPageGame();
  Animate();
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

// The keys and the speed the page's address asks for, before anything plays: `keys` as --keys takes
// them and `speed` as --speed does, each null when not asked for. 0 when both are taken; else one
// line on the page and in the console says what is wrong, and the status is 2, as the desktop's.
EMSCRIPTEN_KEEPALIVE int orvanta_choose(const char* keys, const char* speed) {
  std::string why;
  if (keys != nullptr) {
    if (!loop.keys.Read(keys, why)) {
      platform::WriteErrorLine("?keys= " + why);
      return kBadChoice;
    }
    // The third name, as the player wrote it, blanks around it aside.
    const std::string_view names(keys);
    const size_t second = names.find(',', names.find(',') + 1);
    std::string_view launch = names.substr(second + 1, names.find(',', second + 1) - second - 1);
    launch.remove_prefix(std::min(launch.find_first_not_of(' '), launch.size()));
    launch.remove_suffix(launch.size() - (launch.find_last_not_of(' ') + 1));
    loop.launchKey = Quoted(launch);
  }
  if (speed != nullptr && !ReadSpeed(speed, loop.speed, why)) {
    platform::WriteErrorLine("?speed= " + why);
    return kBadChoice;
  }
  return 0;
}

// A game with the player's keys; `trace` prints each frame's state line to the console.
EMSCRIPTEN_KEEPALIVE void orvanta_play(int trace) {
  if (loop.phase == Phase::kIdle) Play(trace != 0);
}

// The game of a key script (the replay tool's format, a recording too): its `length` bytes as the
// file holds them, `name` as the page was given it; `fullSpeed` plays it as the replay tool does,
// nothing drawn and no waiting. It takes the place of whatever plays (a file the player picked or
// dropped while a game went on). `leadOn`: after it (its verdict, Escape, or its refusal) Enter
// plays a game of the player's; otherwise nothing more plays, as the replay tool's run ends. A bad
// script is one line on the page and in the console; with `leadOn` what plays goes on, else
// nothing plays.
EMSCRIPTEN_KEEPALIVE void orvanta_play_script(const char* name, const char* bytes, int length,
                                              int trace, int fullSpeed, int leadOn) {
  // At full speed the clock is virtual from then on: a new game would run at that speed too.
  const bool leadsOn = leadOn != 0 && fullSpeed == 0;
  ScriptLoader loader;
  if (loader.Add(std::string_view(bytes, static_cast<size_t>(length)))) loader.Finish();
  Watch watch(loader, name, kRules);
  if (watch.refused()) {
    const Verdict& verdict = watch.verdict();
    // The player's words on the page; what the reader found, for a developer, in the console.
    if (!verdict.detail.empty()) page::Log(verdict.Told());
    if (!leadsOn) {
      StopPlaying();
      loop.phase = Phase::kStopped;
      platform::WriteErrorLine(verdict.line);
    } else {
      const bool playing = loop.phase == Phase::kPlaying || loop.phase == Phase::kLastBall;
      page::Refuse(name, verdict.line, playing ? "" : LeadOnWords());
      if (!playing) AwaitNewGame();
      Animate();
    }
    return;
  }
  StopPlaying();
  loop.script = Script{std::move(watch), Quoted(name)};
  loop.fullSpeed = fullSpeed != 0;
  loop.leadOn = leadsOn;
  Play(trace != 0);
}

}  // extern "C"

int main() {
  // The clock's origin and the page's key and focus events; the game starts when the page says.
  platform::Startup();
  return 0;
}
