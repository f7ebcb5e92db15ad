// The SDL2 platform (Linux and other Unix desktops), in the manner of a Dear ImGui backend.
// Does: the command line's words and the files they name; one fixed-size window with a legacy
// double-buffered RGBA OpenGL context, its client area placed exactly, and full screen at F11
// (full_screen.cpp); the event pump that feeds key and activation events to the keyboard model,
// game controllers' readings merged into it (pads.cpp); buffer swaps with swap interval 0; the
// millisecond clock and sleep; the answer on stdout and error lines on stderr, each named,
// libwayland's own folded into the game's, a closed pipe a failed write rather than a signal. On
// X11 also the frame hints, the activation taken from the raw X events, a window black from the
// moment it is mapped, and X error handlers that make every X failure one line of the game's own,
// or none once the game has ended (x11_glue.cpp). On Wayland also a compositor that cannot hold the
// window left out before SDL starts, the window floating at its size, and a compositor that goes
// away ending the game in one line (wayland.cpp). Does not: draw, pace frames, keep key state,
// handle text input, mice, audio or resizing, or know any rule of play.
#define SDL_MAIN_HANDLED  // the game has its own main (app/main.cpp); SDL must not rename it
#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "app/platform/sdl/full_screen.h"
#include "app/platform/sdl/icon_pixels.gen.h"
#include "app/platform/shared/posix_files.h"
#include "app/platform/sdl/pads.h"
#include "app/platform/shared/main_arguments.h"
#include "app/platform/shared/posix_clock.h"
#include "app/platform/shared/standard_streams.h"
#include "app/platform/shared/whole_scale.h"
#include "app/input/input_sources.h"
#include "app/keyboard.h"
#include "app/pacing.h"
#include "app/platform/platform.h"
#include "app/platform/sdl/vk_map.h"
#include "app/platform/sdl/wayland.h"
#include "app/platform/sdl/x11_glue.h"
#include "app/window_scale.h"
#include "draw/picture_place.h"
#include "draw/shown_size.h"

// The key table names SDL's scancodes by their numbers; they are USB HID usages, fixed in SDL's
// ABI. Pin the anchors of its runs here, where SDL's own names are at hand.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_Z == 29 && SDL_SCANCODE_1 == 30 &&
              SDL_SCANCODE_0 == 39);
static_assert(SDL_SCANCODE_RETURN == 40 && SDL_SCANCODE_ESCAPE == 41 && SDL_SCANCODE_SLASH == 56);
static_assert(SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_F12 == 69 && SDL_SCANCODE_F13 == 104 &&
              SDL_SCANCODE_F24 == 115);
static_assert(SDL_SCANCODE_RIGHT == 79 && SDL_SCANCODE_LEFT == 80 && SDL_SCANCODE_DOWN == 81 &&
              SDL_SCANCODE_UP == 82);
static_assert(SDL_SCANCODE_KP_ENTER == 88 && SDL_SCANCODE_KP_1 == 89 && SDL_SCANCODE_KP_0 == 98);
static_assert(SDL_SCANCODE_NONUSBACKSLASH == 100 && SDL_SCANCODE_APPLICATION == 101 &&
              SDL_SCANCODE_SYSREQ == 154);
static_assert(SDL_SCANCODE_LCTRL == 224 && SDL_SCANCODE_RGUI == 231 && SDL_SCANCODE_SLEEP == 282);
static_assert(SDL_NUM_SCANCODES == 512);

namespace {

// The seam is a set of free functions, so the handles it hands out live here for the whole
// process, in one state struct at file scope as on every platform; nothing outside this file can
// reach them. It belongs to the single thread that runs the game.
struct SdlState {
  posix_clock::Clock clock;  // millisecond 0 at Startup
  bool videoStarted = false;
  std::string waylandMessage;  // the first line libwayland logged while SDL started
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  double scale = 1.0;    // the window's shown scale, chosen as it opens (window_scale.h)
  ClientCorner corner;   // where the client area goes, for the scale chosen
  InputSources sources;  // the keyboard and the controllers, merged
};

SdlState sdl;

// The window's class and Wayland app_id: the desktop entry's own id (packaging/linux/
// org.orvanta.orvanta.desktop), which Wayland desktops match the app_id against, and its
// StartupWMClass, which X11 docks match the class against.
constexpr char kWindowClass[] = "org.orvanta.orvanta";

// The video drivers SDL is to try. Only a desktop will do: left to itself, SDL would fall back to
// its offscreen driver when no display answers and run the game in a window nobody can see. An
// SDL_VIDEODRIVER in the environment names them; else a Wayland session's compositor comes first,
// where the window is the output's own scale and no X server stretches it, and X11 after it. A
// compositor SDL cannot use (one without a seat, on which SDL 2.26 crashes) is left out either way,
// with the reason in `why`; only when nothing is left does the window fail for it.
std::string ChooseVideoDrivers(std::string& why) {
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  const char* session = SDL_getenv("WAYLAND_DISPLAY");
  std::string drivers = chosen && *chosen ? chosen : session && *session ? "wayland,x11" : "x11";
  for (char& c : drivers) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (drivers.find("wayland") == std::string::npos) return drivers;
  why = wayland::WhyUnusable();
  if (why.empty()) return drivers;
  std::string kept;
  for (size_t at = 0; at <= drivers.size();) {
    const size_t end = std::min(drivers.find(',', at), drivers.size());
    const std::string name = drivers.substr(at, end - at);
    if (!name.empty() && name != "wayland") kept += (kept.empty() ? "" : ",") + name;
    at = end + 1;
  }
  return kept;
}

#if defined(SDL_VIDEO_DRIVER_WAYLAND)
// Whether libwayland may be asked anything while the window opens: the environment names a
// compositor, or SDL_VIDEODRIVER names Wayland (SDL_VIDEODRIVER=wayland without a compositor, say).
bool WaylandMayBeTried() {
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  const char* session = SDL_getenv("WAYLAND_DISPLAY");
  std::string drivers = chosen && *chosen ? chosen : "";
  for (char& c : drivers) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return (session && *session) || drivers.find("wayland") != std::string::npos;
}

// libwayland writes a line of its own to stderr when it finds no compositor ("error:
// XDG_RUNTIME_DIR is invalid or not set in the environment."), before SDL reports the failure
// that the game turns into its own line. Its log goes through a handler a program may set: while
// SDL starts the game keeps the first line for its own, afterwards each is a line of the game's
// naming libwayland. libwayland is reached through the copy SDL uses, as libX11 is.
using WaylandLog = void (*)(const char* format, va_list args);

// libwayland's message as one line: its line end taken off, any other made a blank.
std::string WaylandLine(const char* format, va_list args) {
  char text[256];
  std::vsnprintf(text, sizeof text, format, args);
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

void KeepWaylandLine(const char* format, va_list args) {
  if (sdl.waylandMessage.empty()) sdl.waylandMessage = WaylandLine(format, args);
}

void WriteWaylandLine(const char* format, va_list args) {
  platform::WriteErrorLine("libwayland: " + WaylandLine(format, args));
}

void SetWaylandLog(WaylandLog handler) {
  // Kept loaded: the handler lives in the library's own state.
  void* wayland = SDL_LoadObject("libwayland-client.so.0");
  using SetHandler = void (*)(WaylandLog);
  auto set =
      wayland ? reinterpret_cast<SetHandler>(SDL_LoadFunction(wayland, "wl_log_set_handler_client"))
              : nullptr;
  if (set) set(handler);
}

enum class WaylandLines { kKept, kWritten };

// Around SDL_Init, whenever the Wayland driver may be tried.
void RouteWaylandLog(WaylandLines lines) {
  if (WaylandMayBeTried())
    SetWaylandLog(lines == WaylandLines::kKept ? KeepWaylandLine : WriteWaylandLine);
}
#else
enum class WaylandLines { kKept, kWritten };
void RouteWaylandLog(WaylandLines) {}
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
  // SDL would drop a controller's presses while its window lacks SDL's idea of the focus. The game
  // follows its activation itself (on X11 in the raw X events) and reads no controller while
  // inactive; SDL's copy of their state is to stay true meanwhile.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // A dock groups a window with its menu entry by the window's class (X11's WM_CLASS, Wayland's
  // app_id), which the desktop entry's StartupWMClass names. SDL takes it from these, else from the
  // executable's file name; set here, it is the game's whatever the file is called. A value the
  // user set is kept.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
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

// The frame the window manager has put around the mapped window. Under a reparenting X11 window
// manager it is known from _NET_FRAME_EXTENTS, which the window manager sets while it maps the
// window: so wait a bounded while for it. Without a window manager (or on Wayland, where the
// decorations are the client's own) no frame comes, so there is no wait, and it is all 0.
FrameInsets AwaitFrame(SDL_Window* window, bool frameExpected) {
  constexpr Uint32 kFrameWaitMs = 500;
  const Uint32 start = SDL_GetTicks();
  FrameInsets frame;
  while (frameExpected) {
    SDL_PumpEvents();  // only reads the X queue into SDL's; no event is taken away from the game
    const bool known = SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom,
                                                &frame.right) == 0 &&
                       (frame.top | frame.left | frame.bottom | frame.right) != 0;
    if (known) return frame;
    if (SDL_GetTicks() - start >= kFrameWaitMs) break;
    SDL_Delay(5);
  }
  return FrameInsets{};
}

// Puts the client area's top-left corner on `corner`. Under a reparenting X11 window manager the
// position given at creation is where the FRAME goes (ICCCM's default north-west gravity), so the
// client area lands lower right by the frame's width. SDL subtracts the frame in
// SDL_SetWindowPosition once it knows it (AwaitFrame); where no frame came the move changes
// nothing.
void PlaceClientArea(SDL_Window* window, ClientCorner corner) {
  SDL_SetWindowPosition(window, corner.x, corner.y);
}

// The drawable's pixels to a unit of the window's size: 1 on X11; on Wayland the output's scale as
// SDL 2.26 serves it, as a window's size there is in the compositor's logical units and
// SDL_WINDOW_ALLOW_HIGHDPI gives the drawable that many pixels to a unit: a whole output scale as
// the surface's buffer scale, a fractional one (1.5) through the viewporter, a buffer of 1200 x 900
// pixels shown as 800 x 600 units. So it is a ratio, not a whole number.
double PixelsPerUnit(SDL_Window* window) {
  int unitWidth = 0, unitHeight = 0, pixelWidth = 0, pixelHeight = 0;
  SDL_GetWindowSize(window, &unitWidth, &unitHeight);
  SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
  if (unitWidth <= 0 || pixelWidth <= 0) return 1.0;
  return static_cast<double>(pixelWidth) / unitWidth;
}

int32_t ToPixels(int32_t units, double pixelsPerUnit) {
  return static_cast<int32_t>(std::lround(units * pixelsPerUnit));
}
int32_t ToUnits(int32_t pixels, double pixelsPerUnit) {
  return static_cast<int32_t>(std::lround(pixels / pixelsPerUnit));
}

FrameInsets InPixels(const FrameInsets& units, double pixelsPerUnit) {
  return FrameInsets{ToPixels(units.left, pixelsPerUnit), ToPixels(units.top, pixelsPerUnit),
                     ToPixels(units.right, pixelsPerUnit), ToPixels(units.bottom, pixelsPerUnit)};
}

// The work area of the window's display in pixels (on X11 _NET_WORKAREA, which SDL reads), or the
// display's bounds; 0 x 0 where SDL knows neither, and then nothing above scale 1 fits.
SDL_Rect WorkArea(SDL_Window* window, double pixelsPerUnit) {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  SDL_Rect work{};
  if (SDL_GetDisplayUsableBounds(display, &work) != 0 && SDL_GetDisplayBounds(display, &work) != 0)
    return SDL_Rect{};
  return SDL_Rect{ToPixels(work.x, pixelsPerUnit), ToPixels(work.y, pixelsPerUnit),
                  ToPixels(work.w, pixelsPerUnit), ToPixels(work.h, pixelsPerUnit)};
}

// The line for a window its window manager holds smaller than `fit`: what its drawable shows.
std::string HeldWindowNote(SDL_Window* window, const platform::WindowRequest& wanted,
                           const WindowFit& fit) {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  const PicturePlace place = PlacePicture(wanted.width, wanted.height, fit.scale, width, height);
  return HeldNote(width, height, fit, place.shown.width, place.shown.height, wanted.width);
}

// Chooses the window's scale for `frame` (in the window's units, window_scale.h), whole or not,
// sizes the client area for it and notes it in `sdl`; returns the line that says why it was
// lowered, if it was. The display's scale is Xft.dpi on X11 and the output's on Wayland. On Wayland
// the size is set in units: a client area the units cannot express exactly (1.125 to an output of
// 2) gives way to the next step down that they can. Once the window is shown, `resize` is
// kShrinkOnly: a window the window manager made smaller than asked (a short screen's, a tile's) is
// never grown back, as it would stay small while SDL took it for the size asked; the line then
// says what the window shows instead.
enum class Resize { kAny, kShrinkOnly };
std::string ScaleWindow(SDL_Window* window, const platform::WindowRequest& wanted,
                        const FrameInsets& frame, Resize resize) {
  const double unit = PixelsPerUnit(window);
  const SDL_Rect work = WorkArea(window, unit);
  const double displayScale = x11::DesktopScale().value_or(unit);
  const ScaleQuestion question{displayScale, wanted.scale, wanted.width,         wanted.height,
                               work.w,       work.h,       InPixels(frame, unit)};
  const WindowFit fit = InWholeUnits(question, FitWindow(question), unit);
  const int32_t fitWidth = ToUnits(fit.width, unit), fitHeight = ToUnits(fit.height, unit);
  int unitWidth = 0, unitHeight = 0;
  SDL_GetWindowSize(window, &unitWidth, &unitHeight);
  const bool held =
      (unitWidth < fitWidth || unitHeight < fitHeight) && resize == Resize::kShrinkOnly;
  if ((unitWidth != fitWidth || unitHeight != fitHeight) && !held)
    SDL_SetWindowSize(window, fitWidth, fitHeight);
  sdl.scale = fit.scale;
  const ClientCorner corner = CornerAtScale(wanted.left, wanted.top, fit.scale, frame);
  sdl.corner = KeepOnWorkArea(
      corner, fitWidth, fitHeight,
      ScaleQuestion{1.0, 0, 0, 0, ToUnits(work.w, unit), ToUnits(work.h, unit), frame});
  if (held) return HeldWindowNote(window, wanted, fit);
  return LoweredNote(question, fit);
}

// SDL 2.26 never tells a Wayland compositor the size limits of a window that cannot be resized, so
// a tiling compositor (sway) tiles it, at a size that is not the game's. Limits equal to the size,
// given before the first frame maps the window, make it float at its size there.
void AskToKeepSize(SDL_Window* window) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  SDL_SetWindowMinimumSize(window, width, height);
  SDL_SetWindowMaximumSize(window, width, height);
}

// The icon the desktop shows for the window (taskbar, window list, Alt+Tab), from pixels compiled
// in, so there is no file to look for at run time. A window without it still plays, so a failure
// here is no error.
void SetWindowIcon(SDL_Window* window) {
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(kIconRgba), kIconSize,
                                         kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);  // SDL copies the pixels
  SDL_FreeSurface(icon);
}

// Whether the step just taken, `what`, failed: SDL said so, or the X server refused one of its
// requests. Then `error` names the step and why, and everything opened so far is closed again.
// SDL's own reason comes first; an X error is looked at only when SDL saw none (a failed SDL_Init
// may have closed the display the error came from).
bool StepFailed(bool sdlFailed, const std::string& what, std::string& error) {
  const std::string reason = sdlFailed ? Reason() : x11::TakeError();
  if (reason.empty()) return false;
  error = what + ": " + reason;
  platform::Shutdown();
  return true;
}

void OnWindowEvent(const SDL_WindowEvent& event, InputSources& sources, Keyboard& keyboard) {
  switch (event.event) {
    // Keyboard focus is the desktop's "active window". TAKE_FOCUS is only the window manager's
    // offer (it gives the focus itself, as the window asks for input) and ENTER is the pointer
    // crossing the window; neither changes which program gets the keys.
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!x11::FollowsActivation()) sources.Activate(keyboard);
      SDL_DisableScreenSaver();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (!x11::FollowsActivation()) sources.Deactivate(keyboard);
      SDL_EnableScreenSaver();
      break;
    // CLOSE (the close box, the window menu, Alt+F4 through the window manager) is ignored;
    // EXPOSED needs nothing, the next presented frame repaints the window.
    default: break;
  }
}

}  // namespace

namespace platform {

std::vector<std::string> Arguments(int argc, char** argv) {
  return main_arguments::Words(argc, argv);
}

void Startup() {
  // A reader that went away (`orvanta --version | true`, a closed log pipe) would otherwise end the
  // process by SIGPIPE, status 141 and not a word: ignored, the write fails and is told as such.
  std::signal(SIGPIPE, SIG_IGN);
  SDL_SetMainReady();
  // Nothing to ask of Linux for the timer resolution: clock_nanosleep runs on the kernel's
  // high-resolution timers, which wake within tens of microseconds, so there is no coarse system
  // tick to shorten as Windows' 1 ms timer resolution does.
  sdl.clock.Start();
  SetHints();
}

bool OpenWindow(const WindowRequest& wanted, std::string& error) {
  if (sdl.window) {
    error = "cannot open the window: it is already open";
    return false;
  }
  sdl.sources.Choose(wanted.keys);
  x11::TreatErrors(x11::Errors::kKept);
  if (!sdl.videoStarted) {
    x11::InstallErrorHandlers();
    RouteWaylandLog(WaylandLines::kKept);
    std::string unusable;
    const std::string drivers = ChooseVideoDrivers(unusable);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    const bool started = !drivers.empty() && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
    RouteWaylandLog(WaylandLines::kWritten);
    sdl.videoStarted = started;
    if (drivers.empty()) {
      SDL_SetError("the Wayland compositor will not do: %s", unusable.c_str());
    } else if (!started && !unusable.empty()) {
      const std::string reason = SDL_GetError();
      SDL_SetError("%s, and the Wayland compositor will not do: %s", reason.c_str(),
                   unusable.c_str());
    }
    if (!started && !sdl.waylandMessage.empty()) {
      const std::string reason = SDL_GetError();
      SDL_SetError("%s (libwayland: %s)", reason.c_str(), sdl.waylandMessage.c_str());
    }
    if (StepFailed(!started, "cannot open the window, no display answers", error)) return false;
    sdl_pads::Start();
  }
  RequestGlAttributes();
  // Hidden first, so the frame hints and the size are in place before the window manager sees the
  // window, and the window does not flash up if the GL context cannot be made.
  sdl.window =
      SDL_CreateWindow(wanted.caption, wanted.left, wanted.top, wanted.width, wanted.height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (sdl.window) {
    x11::Attach(sdl.window);
    x11::SetCaption(wanted.caption);
    wayland::Attach(sdl.window);
  }
  if (StepFailed(!sdl.window, "cannot open the window", error)) return false;
  // An X11 frame is not known before the window manager maps the window: fitted without it now,
  // and again once it is known. A Wayland frame is only ever assumed, so it is in place from the
  // start: a compositor places the window by the size it first meets.
  const FrameInsets assumed =
      wayland::Attached() && !wanted.fullScreen ? wayland::AssumedFrame() : FrameInsets{};
  ScaleWindow(sdl.window, wanted, assumed, Resize::kAny);
  SetWindowIcon(sdl.window);
  sdl.context = SDL_GL_CreateContext(sdl.window);
  if (StepFailed(!sdl.context, "cannot make the OpenGL context", error)) return false;
  if (StepFailed(SDL_GL_MakeCurrent(sdl.window, sdl.context) != 0,
                 "cannot make the OpenGL context current", error))
    return false;
  // Where the driver refuses, its own setting applies; that is no reason to stop.
  SDL_GL_SetSwapInterval(0);
  // The game reads keys, not text: with text input on, an input method could take key presses
  // for itself (composition) before they reach the game.
  SDL_StopTextInput();
  SDL_ShowCursor(SDL_ENABLE);
  SDL_ShowWindow(sdl.window);
  const FrameInsets frame =
      wayland::Attached() ? assumed : AwaitFrame(sdl.window, x11::ExpectsFrame());
  // A frame only ever lowers the scale: the window only ever shrinks here, if it changes at all.
  const std::string lowered = ScaleWindow(sdl.window, wanted, frame, Resize::kShrinkOnly);
  if (!lowered.empty()) platform::WriteErrorLine(lowered);
  if (wayland::Attached()) AskToKeepSize(sdl.window);
  PlaceClientArea(sdl.window, sdl.corner);
  if (wanted.fullScreen) sdl_full_screen::Enter(sdl.window);
  if (StepFailed(false, "cannot show the window", error)) return false;
  x11::TreatErrors(x11::Errors::kEndTheGame);
  return true;
}

int32_t WindowScale() {
  return whole_scale::Enlargement(sdl.scale);
}

double ShownScale() {
  return sdl.scale;
}

PixelSize DrawableSize() {
  PixelSize size;
  if (sdl.window) SDL_GL_GetDrawableSize(sdl.window, &size.width, &size.height);
  return size;
}

void PumpMessages(Keyboard& keyboard) {
  InputSources& sources = sdl.sources;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_KEYDOWN:
        if (event.key.repeat != 0 || x11::RepeatPending()) {
          sources.KeyRepeat(keyboard, VirtualKeyFromScancode(event.key.keysym.scancode));
          break;
        }
        if (sdl_full_screen::Toggles(event.key.keysym.scancode))
          sdl_full_screen::Toggle(sdl.window);
        sources.KeyDown(keyboard, VirtualKeyFromScancode(event.key.keysym.scancode));
        break;
      case SDL_KEYUP:
        sources.KeyUp(keyboard, VirtualKeyFromScancode(event.key.keysym.scancode));
        break;
      case SDL_WINDOWEVENT: OnWindowEvent(event.window, sources, keyboard); break;
      case SDL_SYSWMEVENT: x11::See(*event.syswm.msg, sources, keyboard); break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED: sdl_pads::See(event, sources, keyboard); break;
      // SDL_QUIT, should anything still post it, is a close request like the others: ignored.
      // The controllers' own button and axis events are not needed: their state is read below.
      default: break;
    }
  }
  // SDL only posts a quit event when the compositor has gone; the game ends here for it instead.
  wayland::EndIfLost();
  sdl_pads::Read(sources, keyboard);
}

bool SwapBuffers(std::string&) {
  // SDL 2 reports no failure of a swap.
  if (!sdl.window) return true;
  SDL_GL_SwapWindow(sdl.window);
  x11::AfterSwap();
  return true;
}

uint32_t Milliseconds() {
  // 32 bits wrap after 49.7 days; the frame schedule works on differences, which survive that.
  return static_cast<uint32_t>(sdl.clock.ElapsedMs());
}

void SleepUntil(uint32_t tick) {
  // The deadline is the tick's own instant on the clock Milliseconds reads, so the wake-up comes
  // at the start of the millisecond the schedule names. SDL_Delay would sleep a relative time
  // from a reading already up to 1 ms late.
  const uint64_t deadlineMs = DeadlineMs(sdl.clock.ElapsedMs(), tick);
  if (deadlineMs == 0) return;
  const timespec at = sdl.clock.At(deadlineMs);
  // Once the game is over (the last ball's wait), the X server going away ends it meanwhile.
  if (x11::SleepWatchingDisplay(at)) return;
  posix_clock::SleepTo(at);
}

void Shutdown() {
  // An X error while closing changes nothing about how the game ended.
  x11::TreatErrors(x11::Errors::kKept);
  if (sdl.context) {
    SDL_GL_MakeCurrent(sdl.window, nullptr);
    SDL_GL_DeleteContext(sdl.context);
    sdl.context = nullptr;
  }
  if (sdl.window) {
    SDL_DestroyWindow(sdl.window);
    sdl.window = nullptr;
  }
  sdl_full_screen::Forget();
  x11::Detach();
  wayland::Detach();
  sdl.scale = 1.0;
  sdl_pads::Stop();
  sdl.sources = InputSources{};
  if (sdl.videoStarted) {
    SDL_Quit();
    sdl.videoStarted = false;
  }
}

void WriteErrorLine(const std::string& line) {
  standard_streams::WriteErrorLine(kErrorLineName, line);
}

bool WriteOutput(const std::string& text, std::string& why) {
  return standard_streams::WriteOutput(text, why);
}

void SetCaption(const std::string& caption) {
  if (!sdl.window) return;
  SDL_SetWindowTitle(sdl.window, caption.c_str());
  x11::SetCaption(caption);
}

void GameOver(int status) {
  x11::GameOver(status);
  wayland::GameOver(status);
}

// The name's bytes are the file's name here.
std::FILE* OpenFile(const std::string& name, const char* mode, std::string& why) {
  return standard_streams::OpenFile(name, mode, why);
}

bool RemoveFile(const std::string& name) {
  return std::remove(name.c_str()) == 0;
}
std::FILE* CreateNewFile(const std::string& name, std::string& why) {
  return posix_files::CreateNew(name, why);
}
bool CutFile(std::FILE* file, int64_t size) {
  return posix_files::Cut(file, size);
}
bool FileRemoved(std::FILE* file) {
  return posix_files::Removed(file);
}
void SetLastWords(std::function<void()> words) {
  wayland::SetLastWords(words);
  x11::SetLastWords(std::move(words));
}

}  // namespace platform
