// The SDL2 platform (Linux and other Unix desktops), in the manner of a Dear ImGui backend.
// Does: the process entry point; one fixed-size window with a legacy double-buffered RGBA OpenGL
// context, its client area placed exactly; the event pump that feeds key and activation events to
// the keyboard model; buffer swaps with swap interval 0; the millisecond clock and sleep; error
// lines on stderr, libwayland's own folded into the game's. On X11 also the frame hints, the
// activation taken from the raw X events, a window black from the moment it is mapped, and X error
// handlers that make every X failure one line of the game's own.
// Does not: draw, pace frames, keep key state, handle text input, gamepads, mice, audio or
// resizing, or know any rule of play.
#define SDL_MAIN_HANDLED  // the game has its own main below; SDL must not rename it
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif
#include <unistd.h>

#include <time.h>  // clock_nanosleep, CLOCK_MONOTONIC, TIMER_ABSTIME

#include <bitset>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/icon_pixels.h"
#include "app/keyboard.h"
#include "app/pacing.h"
#include "app/platform.h"
#include "app/vk_map_sdl.h"
#include "orvanta_version.h"

// The key table names SDL's scancodes by their numbers; they are USB HID usages, fixed in SDL's
// ABI. Pin the anchors of its runs here, where SDL's own names are at hand.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_Z == 29 && SDL_SCANCODE_1 == 30 && SDL_SCANCODE_0 == 39);
static_assert(SDL_SCANCODE_RETURN == 40 && SDL_SCANCODE_ESCAPE == 41 && SDL_SCANCODE_SLASH == 56);
static_assert(SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_F12 == 69 && SDL_SCANCODE_F13 == 104 && SDL_SCANCODE_F24 == 115);
static_assert(SDL_SCANCODE_RIGHT == 79 && SDL_SCANCODE_LEFT == 80 && SDL_SCANCODE_DOWN == 81 && SDL_SCANCODE_UP == 82);
static_assert(SDL_SCANCODE_KP_ENTER == 88 && SDL_SCANCODE_KP_1 == 89 && SDL_SCANCODE_KP_0 == 98);
static_assert(SDL_SCANCODE_NONUSBACKSLASH == 100 && SDL_SCANCODE_APPLICATION == 101 && SDL_SCANCODE_SYSREQ == 154);
static_assert(SDL_SCANCODE_LCTRL == 224 && SDL_SCANCODE_RGUI == 231 && SDL_SCANCODE_SLEEP == 282);
static_assert(SDL_NUM_SCANCODES == 512);

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// On X11 the game follows its activation in the raw X events rather than in SDL's focus events,
// for two reasons. SDL reports a focus change 200 ms late (it holds them back in case a video mode
// switch follows), so keys pressed in between would be wiped by a late release of all keys. And X
// goes on auto-repeating a key that was held down while another program had the focus; SDL, which
// never saw that key go down, passes its first repeat on as a fresh press. Windows marks such
// repeats by the key's previous state; here the KeymapNotify that X sends right after every FocusIn
// tells which keys were down at that moment, and their presses count as repeats until released.
class X11Activation {
 public:
  // Called with every raw X event, before the SDL events that SDL makes of it.
  void See(const XEvent& event, ::Window own, Keyboard& keyboard) {
    repeatPending_ = false;  // a verdict holds only for the SDL events of the X event it was made on
    switch (event.type) {
      case FocusIn:
      case FocusOut:
        if (event.xfocus.window != own || !ChangesActivation(event.xfocus)) return;
        keyboard.ReleaseAll();
        heldAtActivation_.reset();  // after FocusIn, the KeymapNotify that follows fills it
        break;
      case KeymapNotify:  // Xlib leaves its window None; the game has one window anyway
        for (int code = 8; code < 256; ++code) {
          heldAtActivation_[code] = (event.xkeymap.key_vector[code / 8] >> (code % 8)) & 1;
        }
        // SDL answers it by pressing the modifiers that are down, which were down before too
        repeatPending_ = true;
        break;
      case KeyPress:
        repeatPending_ = heldAtActivation_[event.xkey.keycode & 0xff];
        break;
      case KeyRelease:
        heldAtActivation_[event.xkey.keycode & 0xff] = false;
        break;
      default:
        break;
    }
  }

  // Whether the SDL key-down now being handled repeats a key held since before activation.
  bool RepeatPending() const { return repeatPending_; }

 private:
  // The same focus changes SDL itself ignores: a grab (a window manager's hot key such as
  // Alt+F4 or Alt+Tab) or the pointer moving between sub-windows is no change of program.
  static bool ChangesActivation(const XFocusChangeEvent& focus) {
    if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) return false;
    return focus.detail != NotifyInferior && focus.detail != NotifyPointer;
  }

  std::bitset<256> heldAtActivation_;
  bool repeatPending_ = false;
};

// The few libX11 calls this file makes beyond SDL, reached through the copy SDL loads itself, so
// the game does not link libX11. Loaded once, before SDL starts, and kept for the whole run: the
// error handlers set through it must outlive every X call.
struct Xlib {
  decltype(&XInternAtom) InternAtom = nullptr;
  decltype(&XChangeProperty) ChangeProperty = nullptr;
  decltype(&XGetWindowProperty) GetWindowProperty = nullptr;
  decltype(&XFree) Free = nullptr;
  decltype(&XSetWindowBackground) SetWindowBackground = nullptr;
  decltype(&XSetWindowBackgroundPixmap) SetWindowBackgroundPixmap = nullptr;
  decltype(&XSync) Sync = nullptr;
  decltype(&XSetErrorHandler) SetErrorHandler = nullptr;
  decltype(&XSetIOErrorHandler) SetIOErrorHandler = nullptr;
  decltype(&XGetErrorText) GetErrorText = nullptr;
  decltype(&XGetErrorDatabaseText) GetErrorDatabaseText = nullptr;
  decltype(&XListExtensions) ListExtensions = nullptr;
  decltype(&XFreeExtensionList) FreeExtensionList = nullptr;
  decltype(&XQueryExtension) QueryExtension = nullptr;

  bool Load() {
    if (SetErrorHandler) return true;
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) return false;
    const bool found = Find(lib, InternAtom, "XInternAtom") && Find(lib, ChangeProperty, "XChangeProperty") &&
                       Find(lib, GetWindowProperty, "XGetWindowProperty") && Find(lib, Free, "XFree") &&
                       Find(lib, SetWindowBackground, "XSetWindowBackground") &&
                       Find(lib, SetWindowBackgroundPixmap, "XSetWindowBackgroundPixmap") &&
                       Find(lib, Sync, "XSync") && Find(lib, GetErrorText, "XGetErrorText") &&
                       Find(lib, GetErrorDatabaseText, "XGetErrorDatabaseText") &&
                       Find(lib, ListExtensions, "XListExtensions") &&
                       Find(lib, FreeExtensionList, "XFreeExtensionList") &&
                       Find(lib, QueryExtension, "XQueryExtension") &&
                       Find(lib, SetIOErrorHandler, "XSetIOErrorHandler") &&
                       Find(lib, SetErrorHandler, "XSetErrorHandler");  // last: it marks the whole set loaded
    if (!found) *this = Xlib();
    return found;  // the library stays loaded for the run; SDL holds it too
  }

 private:
  template <typename F>
  static bool Find(void* lib, F& function, const char* name) {
    function = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return function != nullptr;
  }
};

// Motif window-manager hints, the one way an X11 client can ask for a frame without minimise
// and maximise buttons; SDL offers no call for it. Most window managers honour the functions
// field (openbox keeps its minimise button regardless, and drops maximise because the window
// cannot be resized).
void OfferOnlyMoveAndClose(const Xlib& x, Display* display, ::Window window) {
  constexpr long kFunctions = 1L << 0, kDecorations = 1L << 1;          // which fields count
  constexpr long kMove = 1L << 2, kClose = 1L << 5;                     // MWM_FUNC_*
  constexpr long kBorder = 1L << 1, kTitle = 1L << 3, kMenu = 1L << 4;  // MWM_DECOR_*
  // flags, functions, decorations, input mode, status: five longs, as Xlib passes format 32
  const long hints[5] = {kFunctions | kDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
  const Atom motif = x.InternAtom(display, "_MOTIF_WM_HINTS", False);
  x.ChangeProperty(display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
}

// Whether a window manager runs: EWMH managers announce themselves on the root window. Without
// one no frame will come, so there is nothing to wait for before placing the window.
bool WindowManagerRuns(const Xlib& x, Display* display, ::Window root) {
  const Atom check = x.InternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;  // no client ever named it
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* value = nullptr;
  const bool found = x.GetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                         &left, &value) == Success &&
                     type == XA_WINDOW && count == 1;
  if (value) x.Free(value);
  return found;
}

// The name of an X request, as Xlib's own error message gives it ("GLX request X_GLXCreateContext"),
// or its numbers where the server does not tell. Asks the server, so never from an error handler.
std::string RequestName(const Xlib& x, Display* display, int major, int minor) {
  std::string key = std::to_string(major), prefix;
  if (major >= 128) {  // an extension's: find which one has this major opcode
    int count = 0;
    char** names = x.ListExtensions(display, &count);
    for (int i = 0; i < count && prefix.empty(); ++i) {
      int opcode = 0, event = 0, error = 0;
      if (x.QueryExtension(display, names[i], &opcode, &event, &error) && opcode == major) prefix = names[i];
    }
    if (names) x.FreeExtensionList(names);
    if (prefix.empty()) return "request " + key + "." + std::to_string(minor);
    key = prefix + "." + std::to_string(minor);
    prefix += ' ';
  }
  char name[128] = "";
  x.GetErrorDatabaseText(display, "XRequest", key.c_str(), "", name, sizeof name);
  return prefix + "request " + (*name ? std::string(name) : key);
}

int OnXError(Display* display, XErrorEvent* event);
int OnDisplayLost(Display* display);

// What this file does with X11 itself, beyond SDL: the frame hints, the activation, the black
// window before the first frame, and the X error handlers.
//
// Xlib's own handlers print several lines and exit with status 1, in the middle of an SDL call.
// The game's handlers make every X failure one line of its own instead: while the window opens
// or closes an error is kept and named in the failure line of the step that met it; while the
// game plays it ends the game. A lost connection ends it too: Xlib cannot go on after one, so
// that handler never returns. The handlers go in before SDL starts, because SDL chains the error
// handler it installs to the one it finds and puts that one back when it quits.
class X11Glue {
 public:
  void InstallErrorHandlers() {
    if (!xlib_.Load()) return;  // no libX11: SDL cannot use X11 either
    xlib_.SetErrorHandler(OnXError);
    xlib_.SetIOErrorHandler(OnDisplayLost);
  }
  void KeepErrors(bool keep) {
    keepErrors_ = keep;
    error_.seen = false;
  }
  // The first X error kept since the last call, once the server has answered every request so
  // far (errors arrive after the request that caused them); empty when there was none.
  std::string TakeError() {
    if (attached_) xlib_.Sync(display_, False);
    if (!error_.seen) return {};
    error_.seen = false;
    return Refused(RequestName(xlib_, error_.display, error_.request, error_.minor));
  }
  // Called by OnXError. Describing the error inside the handler is what Xlib's own does; naming
  // its request would need the server, which a handler must not ask.
  void Report(Display* display, const XErrorEvent& event) {
    if (keepErrors_ && error_.seen) return;
    error_ = {true, display, event.request_code, event.minor_code, ""};
    xlib_.GetErrorText(display, event.error_code, error_.text, sizeof error_.text);
    if (keepErrors_) return;
    platform::WriteErrorLine(Refused("request " + std::to_string(error_.request) + "." + std::to_string(error_.minor)));
    _exit(255);  // as after any runtime error of the layers below the game
  }

  // Takes effect only when the window lives on an X server (not, say, on Wayland).
  void Attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    attached_ = xlib_.SetErrorHandler && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
    if (!attached_) return;
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
    activation_ = X11Activation();
    OfferOnlyMoveAndClose(xlib_, display_, window_);
    // SDL gives the window no background, so until the first buffer swap the server shows
    // whatever lay beneath (a white desktop, say). Black it is, from the instant it is mapped;
    // in the TrueColor visuals that OpenGL windows get, pixel 0 is black.
    xlib_.SetWindowBackground(display_, window_, 0);
    blackBackground_ = true;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  void Detach() { attached_ = false; }
  // Whether a frame will be put around the window: only when a window manager runs on X.
  bool ExpectsFrame() const {
    return attached_ && WindowManagerRuns(xlib_, display_, DefaultRootWindow(display_));
  }
  // After the first swap the window is SDL's again: with no background, an uncovered part keeps
  // the last frame's pixels until the next frame rather than flashing black.
  void AfterSwap() {
    if (!attached_ || !blackBackground_) return;
    xlib_.SetWindowBackgroundPixmap(display_, window_, None);
    blackBackground_ = false;
  }
  bool FollowsActivation() const { return attached_; }
  void See(const SDL_SysWMmsg& message, Keyboard& keyboard) {
    if (attached_ && message.subsystem == SDL_SYSWM_X11) activation_.See(message.msg.x11.event, window_, keyboard);
  }
  bool RepeatPending() const { return attached_ && activation_.RepeatPending(); }

 private:
  std::string Refused(const std::string& request) const {
    return "the X server refused " + request + ": " + error_.text;
  }

  Xlib xlib_;
  bool keepErrors_ = true;
  struct {
    bool seen = false;
    Display* display = nullptr;
    int request = 0, minor = 0;
    char text[160] = "";
  } error_;
  bool attached_ = false;
  bool blackBackground_ = false;
  Display* display_ = nullptr;
  ::Window window_ = 0;
  X11Activation activation_;
};
#else
class X11Glue {
 public:
  void InstallErrorHandlers() {}
  void KeepErrors(bool) {}
  std::string TakeError() { return {}; }
  void Attach(SDL_Window*) {}
  void Detach() {}
  bool ExpectsFrame() const { return false; }
  void AfterSwap() {}
  bool FollowsActivation() const { return false; }
  void See(const SDL_SysWMmsg&, Keyboard&) {}
  bool RepeatPending() const { return false; }
};
#endif

// The seam is a set of free functions, so the handles it hands out live here for the whole
// process; nothing outside this file can reach them.
struct SdlPlatform {
  uint64_t clockOrigin = 0;  // CLOCK_MONOTONIC at Startup, ns: millisecond 0 of the game's clock
  bool videoStarted = false;
  std::string waylandMessage;  // the first line libwayland logged while SDL started
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  X11Glue x11;
};

SdlPlatform& Platform() {
  static SdlPlatform platform;
  return platform;
}

// The game's clock is CLOCK_MONOTONIC, which no change of the wall clock moves, read to the
// nanosecond: the milliseconds it reports and the deadlines SleepUntil sleeps to are the same
// instants, origin + N ms.
constexpr uint64_t kNsPerMs = 1000000;
constexpr uint64_t kNsPerSecond = 1000000000;

uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * kNsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t ElapsedMs() { return (MonotonicNs() - Platform().clockOrigin) / kNsPerMs; }

#if defined(SDL_VIDEO_DRIVER_WAYLAND)
// libwayland writes a line of its own to stderr when it finds no compositor ("error:
// XDG_RUNTIME_DIR is invalid or not set in the environment."), before SDL reports the failure
// that the game turns into its own line. Its log goes through a handler a program may set: while
// SDL starts the game keeps the first line for its own, afterwards it writes them as libwayland
// would. libwayland is reached through the copy SDL uses, as libX11 is.
using WaylandLog = void (*)(const char* format, va_list args);

void KeepWaylandLine(const char* format, va_list args) {
  std::string& kept = Platform().waylandMessage;
  if (!kept.empty()) return;
  char line[256];
  std::vsnprintf(line, sizeof line, format, args);
  kept = line;
  while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r')) kept.pop_back();
}

void WriteWaylandLine(const char* format, va_list args) { std::vfprintf(stderr, format, args); }

void SetWaylandLog(WaylandLog handler) {
  // Kept loaded: the handler lives in the library's own state.
  void* wayland = SDL_LoadObject("libwayland-client.so.0");
  using SetHandler = void (*)(WaylandLog);
  auto set = wayland ? reinterpret_cast<SetHandler>(SDL_LoadFunction(wayland, "wl_log_set_handler_client")) : nullptr;
  if (set) set(handler);
}

// Around SDL_Init: the Wayland driver is tried only when WAYLAND_DISPLAY names a compositor.
void HoldWaylandLog(bool hold) {
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if (wayland && *wayland) SetWaylandLog(hold ? KeepWaylandLine : WriteWaylandLine);
}
#else
void HoldWaylandLog(bool) {}
#endif

#if defined(SDL_VIDEO_DRIVER_X11)
int OnXError(Display* display, XErrorEvent* event) {
  Platform().x11.Report(display, *event);
  return 0;  // kept: the step that caused it fails with it
}

// Xlib calls this when the connection breaks (the X server ended, say), and ends the process
// itself if it returns. So it ends the game here, with the line written straight to the stream:
// nothing that might talk to the display again (exit handlers included) may run.
int OnDisplayLost(Display*) {
  static const char kLine[] = "the display was lost\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
  _exit(255);  // as after any runtime error of the layers below the game
}
#endif

// SDL's messages are single lines in practice; make sure of it, the caller prints one line.
std::string Reason() {
  std::string reason = SDL_GetError();
  for (char& c : reason) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return reason.empty() ? "unknown reason" : reason;
}

// Hints are read when SDL starts, so they are set before SDL_Init.
void SetHints() {
  // SDL would turn SIGINT and SIGTERM into an SDL_QUIT event, which this game ignores like every
  // close request; a terminal's Ctrl+C or a `kill` must still end the process the ordinary way.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A close request of the last window would also be posted as SDL_QUIT (SDL never destroys a
  // window by itself). The close box is no way out of this game, so it is not to look like one.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL holds the screen saver off from SDL_Init until SDL_Quit unless told otherwise. The game
  // refuses it only while its window is active, so it takes that over in the focus events.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A window that is not full screen has no business switching the desktop's compositor off.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Only a desktop will do. Left to itself, SDL would fall back to its offscreen driver when no
  // display answers and run the game in a window nobody can see. X11 comes first, as in SDL's own
  // order (under XWayland the window can still be placed); Wayland only in a Wayland session,
  // because libwayland prints a complaint of its own when it finds none. An SDL_VIDEODRIVER set
  // in the environment still wins over this default.
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "x11,wayland" : "x11", SDL_HINT_DEFAULT);
}

// A legacy context: the drawing layer uses fixed-function OpenGL 1.1, which a core profile lacks.
// With profile mask 0 and no flags, SDL's GLX path makes the context with plain glXCreateContext.
// One bit per colour channel is the minimum, so the desktop's own depth is chosen; no depth,
// stencil, alpha or accumulation buffer.
void RequestGlAttributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 1);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 1);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 1);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
}

// Puts the client area's top-left corner on (left, top). Under a reparenting X11 window manager
// the position given at creation is where the FRAME goes (ICCCM's default north-west gravity),
// so the client area lands lower right by the frame's width. SDL subtracts the frame in
// SDL_SetWindowPosition, but only once it knows the frame from _NET_FRAME_EXTENTS, which the
// window manager sets while it maps the window. So: wait a bounded while for the frame to be
// known, then move. Without a window manager (or on Wayland, where a client cannot place itself)
// no frame comes, so there is no wait, and the move changes nothing.
void PlaceClientArea(SDL_Window* window, int left, int top, bool frameExpected) {
  constexpr Uint32 kFrameWaitMs = 500;
  const Uint32 start = SDL_GetTicks();
  int borderTop = 0, borderLeft = 0, borderBottom = 0, borderRight = 0;
  while (frameExpected) {
    SDL_PumpEvents();  // only reads the X queue into SDL's; no event is taken away from the game
    const bool known = SDL_GetWindowBordersSize(window, &borderTop, &borderLeft, &borderBottom, &borderRight) == 0 &&
                       (borderTop | borderLeft | borderBottom | borderRight) != 0;
    if (known || SDL_GetTicks() - start >= kFrameWaitMs) break;
    SDL_Delay(5);
  }
  SDL_SetWindowPosition(window, left, top);
}

// The icon the desktop shows for the window (taskbar, window list, Alt+Tab), from pixels compiled
// in, so there is no file to look for at run time. A window without it still plays, so a failure
// here is no error.
void SetWindowIcon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(kIconRgba), kIconSize, kIconSize,
                                                         32, kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);  // SDL copies the pixels
  SDL_FreeSurface(icon);
}

// Whether the step just taken, `what`, failed: SDL said so, or the X server refused one of its
// requests. Then `error` names the step and why, and everything opened so far is closed again.
// SDL's own reason comes first; an X error is looked at only when SDL saw none (a failed SDL_Init
// may have closed the display the error came from).
bool StepFailed(bool sdlFailed, const std::string& what, std::string& error) {
  const std::string reason = sdlFailed ? Reason() : Platform().x11.TakeError();
  if (reason.empty()) return false;
  error = what + ": " + reason;
  platform::Shutdown();
  return true;
}

void OnWindowEvent(const SDL_WindowEvent& event, Keyboard& keyboard) {
  switch (event.event) {
    // Keyboard focus is the desktop's "active window". TAKE_FOCUS is only the window manager's
    // offer (it gives the focus itself, as the window asks for input) and ENTER is the pointer
    // crossing the window; neither changes which program gets the keys.
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!Platform().x11.FollowsActivation()) keyboard.ReleaseAll();
      SDL_DisableScreenSaver();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (!Platform().x11.FollowsActivation()) keyboard.ReleaseAll();
      SDL_EnableScreenSaver();
      break;
    // CLOSE (the close box, the window menu, Alt+F4 through the window manager) is ignored;
    // EXPOSED needs nothing, the next presented frame repaints the window.
    default:
      break;
  }
}

}  // namespace

namespace platform {

void Startup() {
  // Nothing to ask of Linux for the timer resolution: clock_nanosleep runs on the kernel's
  // high-resolution timers, which wake within tens of microseconds, so there is no coarse system
  // tick to shorten as Windows' 1 ms timer resolution does.
  Platform().clockOrigin = MonotonicNs();
  SetHints();
}

bool OpenWindow(const WindowRequest& wanted, std::string& error) {
  SdlPlatform& p = Platform();
  if (p.window) {
    error = "cannot open the window: it is already open";
    return false;
  }
  p.x11.KeepErrors(true);
  if (!p.videoStarted) {
    p.x11.InstallErrorHandlers();
    HoldWaylandLog(true);
    const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
    HoldWaylandLog(false);
    p.videoStarted = started;
    if (!started && !p.waylandMessage.empty()) {
      const std::string reason = SDL_GetError();
      SDL_SetError("%s (libwayland: %s)", reason.c_str(), p.waylandMessage.c_str());
    }
    if (StepFailed(!started, "cannot open the window, no display answers", error)) return false;
  }
  RequestGlAttributes();
  // Hidden first, so the frame hints are in place before the window manager sees the window,
  // and the window does not flash up if the GL context cannot be made.
  p.window = SDL_CreateWindow(wanted.caption, wanted.left, wanted.top, wanted.width, wanted.height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (p.window) p.x11.Attach(p.window);
  if (StepFailed(!p.window, "cannot open the window", error)) return false;
  SetWindowIcon(p.window);
  p.context = SDL_GL_CreateContext(p.window);
  if (StepFailed(!p.context, "cannot make the OpenGL context", error)) return false;
  if (StepFailed(SDL_GL_MakeCurrent(p.window, p.context) != 0, "cannot make the OpenGL context current", error))
    return false;
  // Where the driver refuses, its own setting applies; that is no reason to stop.
  SDL_GL_SetSwapInterval(0);
  // The game reads keys, not text: with text input on, an input method could take key presses
  // for itself (composition) before they reach the game.
  SDL_StopTextInput();
  SDL_ShowCursor(SDL_ENABLE);
  SDL_ShowWindow(p.window);
  PlaceClientArea(p.window, wanted.left, wanted.top, p.x11.ExpectsFrame());
  if (StepFailed(false, "cannot show the window", error)) return false;
  p.x11.KeepErrors(false);
  return true;
}

void PumpMessages(Keyboard& keyboard) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_KEYDOWN:
        keyboard.KeyDown(VirtualKeyFromScancode(event.key.keysym.scancode),
                         event.key.repeat != 0 || Platform().x11.RepeatPending());
        break;
      case SDL_KEYUP:
        keyboard.KeyUp(VirtualKeyFromScancode(event.key.keysym.scancode));
        break;
      case SDL_WINDOWEVENT:
        OnWindowEvent(event.window, keyboard);
        break;
      case SDL_SYSWMEVENT:
        Platform().x11.See(*event.syswm.msg, keyboard);
        break;
      // SDL_QUIT, should anything still post it, is a close request like the others: ignored.
      default:
        break;
    }
  }
}

bool SwapBuffers(std::string&) {
  // SDL 2 reports no failure of a swap.
  SdlPlatform& p = Platform();
  if (!p.window) return true;
  SDL_GL_SwapWindow(p.window);
  p.x11.AfterSwap();
  return true;
}

uint32_t Milliseconds() {
  // 32 bits wrap after 49.7 days; the frame schedule works on differences, which survive that.
  return static_cast<uint32_t>(ElapsedMs());
}

void SleepUntil(uint32_t tick) {
  // The deadline is the tick's own instant on the clock Milliseconds reads, so the wake-up comes
  // at the start of the millisecond the schedule names. SDL_Delay would sleep a relative time
  // from a reading already up to 1 ms late.
  const uint64_t deadlineMs = DeadlineMs(ElapsedMs(), tick);
  if (deadlineMs == 0) return;
  const uint64_t deadline = Platform().clockOrigin + deadlineMs * kNsPerMs;
  timespec at{};
  at.tv_sec = static_cast<time_t>(deadline / kNsPerSecond);
  at.tv_nsec = static_cast<long>(deadline % kNsPerSecond);
  // A signal handler interrupting the sleep leaves the deadline as it was: sleep on to it.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

void Shutdown() {
  SdlPlatform& p = Platform();
  // An X error while closing changes nothing about how the game ended.
  p.x11.KeepErrors(true);
  if (p.context) {
    SDL_GL_MakeCurrent(p.window, nullptr);
    SDL_GL_DeleteContext(p.context);
    p.context = nullptr;
  }
  if (p.window) {
    SDL_DestroyWindow(p.window);
    p.window = nullptr;
  }
  p.x11.Detach();
  if (p.videoStarted) {
    SDL_Quit();
    p.videoStarted = false;
  }
}

void WriteErrorLine(const std::string& line) {
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace platform

int main(int argc, char** argv) {
  // --version and --help answer before SDL starts, so they work with no display at all.
  if (const auto status = AnswerCommandLine(argc, argv, ORVANTA_VERSION)) return *status;
  SDL_SetMainReady();
  return OrvantaMain();
}
