// The browser platform (WebAssembly through Emscripten).
// Does: a WebGL 1 context on the page's canvas, whose buffer holds the frame enlarged k times for
// the size the page shows it at (the browser smooths it down from there), or fewer times while the
// player's frames come late at that (buffer_steps.h, pace_watch.h); the document's key
// events turned into virtual-key codes and held until a keyboard query pumps them, with the
// browser's repeat flag as the auto-repeat mark and the default action of the game's keys
// prevented; the page or tab losing focus as a deactivation, regaining it as an activation; the
// pads and the pointer on the game (devices.cpp) merged with the keys; the millisecond clock
// from performance.now(), or a virtual one for checking a recording at full speed; a sleep that
// only notes its tick (web::Sleeping). Does not: draw, run the frame loop (main.cpp), play key
// scripts (the window layer does), or block ever.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/input/input_sources.h"
#include "app/keyboard.h"
#include "app/platform/platform.h"
#include "app/platform/web/devices.h"
#include "app/platform/shared/main_arguments.h"
#include "app/platform/shared/standard_streams.h"
#include "app/platform/web/page.h"
#include "app/platform/web/vk_map.h"
#include "app/platform/web/loop_support.h"
#include "app/platform/web/buffer_steps.h"
#include "app/platform/web/pace_watch.h"
#include "app/recording/key_script.h"  // KeyEvent
#include "draw/shown_size.h"
#include "objects/keys.h"

namespace {

constexpr const char* kCanvas = "#game";

struct WebState {
  double clockOrigin = 0.0;  // performance.now() at Startup: millisecond 0 of the game's clock
  bool listening = false;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  bool open = false;
  int32_t frameWidth = 800, frameHeight = 600;
  CanvasBuffer wanted;  // the buffer the page's size for the canvas and the pace ask for
  CanvasBuffer buffer;  // the canvas's: `wanted`, or smaller where the browser holds no larger
  PaceWatch pace{60};
  bool adapting = false;          // the buffer follows the pace (web::WatchPace)
  bool telling = false;           // each change for the pace goes to the console
  bool told = false;              // the page has said once that it draws at a smaller buffer
  std::vector<KeyEvent> pending;  // the browser's, in the order they came; no frame or query
  bool sleeping = false;
  uint32_t wakeAt = 0;
  bool virtualClock = false;
  uint32_t virtualMs = 0;
  InputSources sources;  // the keyboard, the pads and the pointer, merged
};

WebState browser;

// Whether the key plays one of the game's four, as the key choice says (Space launches by default).
bool IsGameKey(int32_t key) {
  const std::optional<int32_t> code = browser.sources.keys().GameKey(key);
  return code == kKeyEnter || code == kKeyEscape || code == kKeyLeft || code == kKeyRight;
}

// Returning true prevents the key's default action: the arrows and Space would scroll the page,
// Enter and Escape could press or close whatever has the focus.
EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void*) {
  const int32_t code = VirtualKeyFromCode(event->code, static_cast<int32_t>(event->keyCode));
  EventKind kind = EventKind::kUp;
  if (eventType == EMSCRIPTEN_EVENT_KEYDOWN)
    kind = event->repeat ? EventKind::kRepeat : EventKind::kDown;
  browser.pending.push_back({0, 0, kind, code});
  return IsGameKey(code);
}

// Windows releases every key when the program is switched away from and back; the page does the
// same when it or its tab loses or regains the focus, since the key-ups go elsewhere meanwhile.
EM_BOOL OnFocus(int eventType, const EmscriptenFocusEvent*, void*) {
  browser.pending.push_back(
      {0, 0, eventType == EMSCRIPTEN_EVENT_BLUR ? EventKind::kDeactivate : EventKind::kActivate,
       0});
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  browser.pending.push_back(
      {0, 0, event->hidden ? EventKind::kDeactivate : EventKind::kActivate, 0});
  return EM_FALSE;
}

void Listen() {
  if (browser.listening) return;
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(window, nullptr, EM_TRUE, OnKey);
  // The window's own focus only, not captured from its elements: a button or the picker letting
  // go of the focus inside the page is no deactivation.
  emscripten_set_blur_callback(window, nullptr, EM_FALSE, OnFocus);
  emscripten_set_focus_callback(window, nullptr, EM_FALSE, OnFocus);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
  web_devices::Listen();
  browser.listening = true;
}

// The canvas keeps its one context for the life of the page; a new game takes it over again.
bool MakeContext(std::string& error) {
  if (browser.context > 0)
    return emscripten_webgl_make_context_current(browser.context) == EMSCRIPTEN_RESULT_SUCCESS;
  EmscriptenWebGLContextAttributes wanted;
  emscripten_webgl_init_context_attributes(&wanted);
  wanted.majorVersion = 1;
  wanted.minorVersion = 0;
  // No alpha, depth, stencil or multisampling, as the desktop asks of its window.
  wanted.alpha = EM_FALSE;
  wanted.depth = EM_FALSE;
  wanted.stencil = EM_FALSE;
  wanted.antialias = EM_FALSE;
  wanted.premultipliedAlpha = EM_FALSE;
  wanted.preserveDrawingBuffer = EM_FALSE;
  // A software renderer (SwiftShader, llvmpipe) is a "major performance caveat", and plays well.
  wanted.failIfMajorPerformanceCaveat = EM_FALSE;
  browser.context = emscripten_webgl_create_context(kCanvas, &wanted);
  if (browser.context <= 0) {
    error = "cannot make the WebGL context: this browser offers no WebGL here";
    browser.context = 0;
    return false;
  }
  return emscripten_webgl_make_context_current(browser.context) == EMSCRIPTEN_RESULT_SUCCESS;
}

// The buffers the page's size for the canvas allows, in device pixels (buffer_steps.h): the first
// is the frame enlarged by the smallest whole k at least that size, so the browser only ever
// smooths the canvas down and each pixel of the frame is a sharp block of device pixels, blended at
// its edges by one at most. Below the frame's own size there is only the frame.
std::vector<CanvasBuffer> Steps() {
  return BufferSteps(browser.frameWidth, browser.frameHeight, page::ShownWidth(),
                     page::ShownHeight());
}

// A browser gives a canvas no larger a buffer than its GPU holds, and quietly makes a larger one
// smaller: then the next smaller of `steps` is tried until the buffer is what was asked for (the
// browser smooths it up).
void SizeCanvas(const std::vector<CanvasBuffer>& steps, const CanvasBuffer& wanted) {
  browser.wanted = wanted;
  auto step = std::find(steps.begin(), steps.end(), wanted);
  for (; step != steps.end(); ++step) {
    browser.buffer = *step;
    emscripten_set_canvas_element_size(kCanvas, step->width, step->height);
    int given[2] = {0, 0};
    emscripten_webgl_get_drawing_buffer_size(browser.context, &given[0], &given[1]);
    if (given[0] == step->width && given[1] == step->height) break;
  }
  page::CanvasSized();
}

// The smallest of `steps` above `pixels` (0: none).
int64_t SharperThan(const std::vector<CanvasBuffer>& steps, int64_t pixels) {
  int64_t sharper = 0;
  for (const CanvasBuffer& step : steps)
    if (step.pixels() > pixels) sharper = step.pixels();
  return sharper;
}

std::string SizeText(const CanvasBuffer& buffer) {
  return std::to_string(buffer.width) + " x " + std::to_string(buffer.height);
}

// Said once on the console; with ?trace every change the pace makes, so a check can follow them.
void Tell(const CanvasBuffer& before, const CanvasBuffer& now) {
  char pace[32];
  std::snprintf(pace, sizeof pace, "%.1f", browser.pace.pace());
  const bool down = now.pixels() < before.pixels();
  if (down && !browser.told) {
    page::Log(
        "The game is drawn at " + SizeText(now) + " rather than " + SizeText(before) +
        ", and enlarged by the browser, to keep sixty frames a second: this browser drew only " +
        pace + " a second at " + SizeText(before) +
        " (as one drawing without a GPU does). It tries the sharper "
        "picture again now and then.");
    browser.told = true;
  }
  if (!browser.telling) return;
  page::Log(
      "buffer " + SizeText(now) + " for " + std::to_string(static_cast<int>(page::ShownWidth())) +
      " x " + std::to_string(static_cast<int>(page::ShownHeight())) + " shown: " +
      (down ? std::string(pace) + " frames a second at " + SizeText(before)
            : "trying it after " + std::string(pace) + " frames a second at " + SizeText(before)));
}

}  // namespace

namespace web {

bool Sleeping() {
  if (browser.sleeping && static_cast<int32_t>(browser.wakeAt - platform::Milliseconds()) > 0)
    return true;
  browser.sleeping = false;
  return false;
}

bool FitCanvas() {
  if (!browser.open) return false;
  const std::vector<CanvasBuffer> steps = Steps();
  const double now = emscripten_performance_now();
  const CanvasBuffer before = browser.buffer;
  const bool judged = browser.adapting && !browser.virtualClock &&
                      browser.pace.Frame(now, before.pixels(), SharperThan(steps, before.pixels()),
                                         steps.front().pixels());
  const CanvasBuffer wanted =
      browser.adapting ? WithinBudget(steps, browser.pace.budget()) : steps.front();
  if (wanted == browser.wanted) return false;
  SizeCanvas(steps, wanted);
  browser.pace.Settle(now);
  if (browser.buffer == before) return false;
  if (judged) Tell(before, browser.buffer);
  return true;
}

void WatchPace(bool adapt, bool tell, double frameRate) {
  browser.adapting = adapt;
  browser.telling = tell;
  browser.pace.SetFrameRate(frameRate, emscripten_performance_now());
}

void UseVirtualClock() {
  browser.virtualClock = true;
  browser.virtualMs = 0;
}

}  // namespace web

namespace platform {

std::vector<std::string> Arguments(int argc, char** argv) {
  return main_arguments::Words(argc, argv);
}

void Startup() {
  browser.clockOrigin = emscripten_performance_now();
  Listen();
}

bool OpenWindow(const WindowRequest& wanted, std::string& error) {
  if (browser.open) {
    error = "cannot open the window: it is already open";
    return false;
  }
  browser.sources.Choose(wanted.keys);
  if (!MakeContext(error)) return false;
  browser.frameWidth = wanted.width;
  browser.frameHeight = wanted.height;
  const std::vector<CanvasBuffer> steps = Steps();
  SizeCanvas(steps, browser.adapting ? WithinBudget(steps, browser.pace.budget()) : steps.front());
  browser.pace.Settle(emscripten_performance_now());
  emscripten_set_window_title(wanted.caption);
  browser.open = true;
  browser.sleeping = false;
  return true;
}

// The canvas's buffer is the frame enlarged in whole blocks; the browser smooths it to its size.
int32_t WindowScale() {
  return browser.buffer.blocks;
}

// The canvas's back buffer is the frame's own size; the page sizes and places it (and its full
// screen is the page's).
PixelSize DrawableSize() {
  return {};
}

void PumpMessages(Keyboard& keyboard) {
  InputSources& sources = browser.sources;
  for (const KeyEvent& event : browser.pending) {
    switch (event.kind) {
      case EventKind::kDown: sources.KeyDown(keyboard, event.code); break;
      case EventKind::kRepeat: sources.KeyRepeat(keyboard, event.code); break;
      case EventKind::kUp: sources.KeyUp(keyboard, event.code); break;
      // The page takes the focus from a finger or the mouse going down on it (in a portal's frame
      // too): what the pointer or a pad holds then is pressed again, so the first finger steers.
      case EventKind::kActivate: sources.Regain(keyboard); break;
      case EventKind::kDeactivate: sources.Deactivate(keyboard); break;
    }
  }
  browser.pending.clear();
  web_devices::Deliver(sources, keyboard);
}

// The browser shows the canvas when the page's frame callback returns; the drawing layer has put
// the frame there (FinishDrawing).
bool SwapBuffers(std::string&) {
  return true;
}

uint32_t Milliseconds() {
  if (browser.virtualClock) return browser.virtualMs;
  // 32 bits wrap after 49.7 days; the frame schedule works on differences, which survive that.
  return static_cast<uint32_t>(
      static_cast<uint64_t>(emscripten_performance_now() - browser.clockOrigin));
}

// Nothing may block in a browser: the tick is noted, and the page's loop runs nothing before it.
// The virtual clock jumps to the tick: time passes only while the game sleeps.
void SleepUntil(uint32_t tick) {
  if (browser.virtualClock && static_cast<int32_t>(tick - browser.virtualMs) > 0)
    browser.virtualMs = tick;
  browser.wakeAt = tick;
  browser.sleeping = static_cast<int32_t>(tick - Milliseconds()) > 0;
}

void Shutdown() {
  browser.open = false;
  browser.sleeping = false;
  browser.pending.clear();
}

void WriteErrorLine(const std::string& line) {
  page::ShowError(line);
}

// The page has no standard output: the console is where a developer looks.
bool WriteOutput(const std::string& text, std::string&) {
  page::Log(text);
  return true;
}

// The page's line already says what plays and its verdict (main.cpp).
void SetCaption(const std::string&) {}

// A browser's page does not lose its canvas under the game.
void GameOver(int) {}

// The page reads no file of the player's; Emscripten's C library has only its in-memory one.
std::FILE* OpenFile(const std::string& name, const char* mode, std::string& why) {
  return standard_streams::OpenFile(name, mode, why);
}

bool RemoveFile(const std::string& name) {
  return std::remove(name.c_str()) == 0;
}
// The page has no files of its own (its recordings come and go as bytes).
std::FILE* CreateNewFile(const std::string&, std::string& why) {
  errno = ENOSYS;
  why = "the page writes no files";
  return nullptr;
}
bool CutFile(std::FILE*, int64_t) {
  return false;
}
bool FileRemoved(std::FILE*) {
  return false;
}
void SetLastWords(std::function<void()>) {}

}  // namespace platform
