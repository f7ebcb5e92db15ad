// X11 beyond what SDL does: see x11_glue.h. One state struct at file scope, as each platform has;
// it belongs to the single thread that runs the game.
#include "app/platform/sdl/x11_glue.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>

#include "app/input/input_sources.h"
#include "app/platform/platform.h"
#include "app/platform/sdl/library_function.h"
#include "app/platform/sdl/key_repeats.h"
#include "app/platform/sdl/x_resources.h"

namespace {

// On X11 the game follows its activation in the raw X events rather than in SDL's focus events,
// for two reasons. SDL reports a focus change 200 ms late (it holds them back in case a video mode
// switch follows), so keys pressed in between would be wiped by a late release of all keys. And X
// goes on auto-repeating a key that was held down while another program had the focus; SDL, which
// never saw that key go down, passes its first repeat on as a fresh press. Windows marks such
// repeats by the key's previous state; here the server's raw key presses, or else the KeymapNotify
// after each FocusIn, tell them (key_repeats.h).
class X11Activation {
 public:
  X11Activation() = default;
  // `rawOpcode`: XInput's major opcode, when the raw key presses come as its events.
  explicit X11Activation(std::optional<int> rawOpcode)
      : rawOpcode_(rawOpcode), repeats_(rawOpcode.has_value()) {}

  // Called with every raw X event, before the SDL events that SDL makes of it.
  void See(const XEvent& event, ::Window own, InputSources& sources, Keyboard& keyboard) {
    repeatPending_ =
        false;  // a verdict holds only for the SDL events of the X event it was made on
    switch (event.type) {
      case FocusIn:
      case FocusOut:
        if (event.xfocus.window != own) return;
        repeats_.FocusChanged(ChangesActivation(event.xfocus));
        if (!ChangesActivation(event.xfocus)) return;
        if (event.type == FocusIn)
          sources.Activate(keyboard);
        else
          sources.Deactivate(keyboard);
        break;
      case KeymapNotify:  // Xlib leaves its window None; the game has one window anyway
        repeats_.Keymap(event.xkeymap.key_vector);
        // SDL answers it by pressing the modifiers that are down, which were down before too
        repeatPending_ = true;
        break;
      case KeyPress:
        repeatPending_ = repeats_.Press(static_cast<int32_t>(event.xkey.keycode & 0xff));
        break;
      case KeyRelease: repeats_.Release(static_cast<int32_t>(event.xkey.keycode & 0xff)); break;
      case GenericEvent:
        if (rawOpcode_ && event.xcookie.extension == *rawOpcode_ &&
            event.xcookie.evtype == XI_RawKeyPress) {
          if (const std::optional<int32_t> code = TakeRawPress(event.xcookie))
            repeats_.RawPress(*code);
        }
        break;
      default: break;
    }
  }

  // Whether the SDL key-down now being handled repeats a key held since before activation.
  bool RepeatPending() const { return repeatPending_; }

  // An event's data lives only while SDL pushes it, so the key of a raw press is kept then (see
  // KeepRawPresses) for See to find when the event is taken from the queue, in the same order.
  void KeepRawPress(const XGenericEventCookie& cookie, int32_t code) {
    if (!rawOpcode_ || cookie.extension != *rawOpcode_) return;
    kept_[keptEnd_++ % kKept] = {cookie.serial, cookie.cookie, code};
    if (keptEnd_ - keptStart_ > kKept) keptStart_ = keptEnd_ - kKept;  // the oldest one lost
  }

 private:
  // The same focus changes SDL itself ignores: a grab (a window manager's hot key such as
  // Alt+F4 or Alt+Tab) or the pointer moving between sub-windows is no change of program.
  static bool ChangesActivation(const XFocusChangeEvent& focus) {
    if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) return false;
    return focus.detail != NotifyInferior && focus.detail != NotifyPointer;
  }

  std::optional<int32_t> TakeRawPress(const XGenericEventCookie& cookie) {
    while (keptStart_ != keptEnd_) {
      const Kept& kept = kept_[keptStart_++ % kKept];
      if (kept.serial == cookie.serial && kept.cookie == cookie.cookie) return kept.code;
    }
    return std::nullopt;  // SDL dropped it from a full queue: the press vouched for is lost
  }

  struct Kept {
    unsigned long serial;
    unsigned int cookie;
    int32_t code;
  };
  static constexpr size_t kKept = 64;  // far more than one pump brings
  std::optional<int> rawOpcode_;
  KeyRepeats repeats_;
  bool repeatPending_ = false;
  Kept kept_[kKept] = {};
  size_t keptStart_ = 0, keptEnd_ = 0;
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
    const bool found = LoadFunction(lib, InternAtom, "XInternAtom") &&
                       LoadFunction(lib, ChangeProperty, "XChangeProperty") &&
                       LoadFunction(lib, GetWindowProperty, "XGetWindowProperty") &&
                       LoadFunction(lib, Free, "XFree") &&
                       LoadFunction(lib, SetWindowBackground, "XSetWindowBackground") &&
                       LoadFunction(lib, SetWindowBackgroundPixmap, "XSetWindowBackgroundPixmap") &&
                       LoadFunction(lib, Sync, "XSync") &&
                       LoadFunction(lib, GetErrorText, "XGetErrorText") &&
                       LoadFunction(lib, GetErrorDatabaseText, "XGetErrorDatabaseText") &&
                       LoadFunction(lib, ListExtensions, "XListExtensions") &&
                       LoadFunction(lib, FreeExtensionList, "XFreeExtensionList") &&
                       LoadFunction(lib, QueryExtension, "XQueryExtension") &&
                       LoadFunction(lib, SetIOErrorHandler, "XSetIOErrorHandler") &&
                       LoadFunction(lib, SetErrorHandler,
                                    "XSetErrorHandler");  // last: it marks the whole set loaded
    if (!found) *this = Xlib();
    return found;  // the library stays loaded for the run; SDL holds it too
  }
};

// The libXi calls for the raw key presses, reached through the copy SDL loads for XInput 2.
struct Xi {
  decltype(&XIQueryVersion) QueryVersion = nullptr;
  decltype(&XIGetSelectedEvents) GetSelectedEvents = nullptr;
  decltype(&XISelectEvents) SelectEvents = nullptr;

  bool Load() {
    if (SelectEvents) return true;
    void* lib = SDL_LoadObject("libXi.so.6");
    if (!lib) return false;
    const bool found =
        LoadFunction(lib, QueryVersion, "XIQueryVersion") &&
        LoadFunction(lib, GetSelectedEvents, "XIGetSelectedEvents") &&
        LoadFunction(lib, SelectEvents, "XISelectEvents");  // last: it marks the set loaded
    if (!found) *this = Xi();
    return found;
  }
};

// Adds the raw key presses of every keyboard to what the connection selects on the root window for
// all devices (SDL may select there too: its bits are kept). Only XInput 2.1 and later sends them
// whatever the focus and any grab; 2.0 only to a grab's client, which would make every press of the
// game's a repeat. False where they will not come.
bool SelectRawPresses(const Xlib& x, const Xi& xi, Display* display, ::Window root) {
  int major = 2, minor = 4;  // the newest this code knows; the answer is what the connection has
  if (xi.QueryVersion(display, &major, &minor) != Success || (major == 2 && minor < 1))
    return false;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  int count = 0;
  if (XIEventMask* selected = xi.GetSelectedEvents(display, root, &count)) {
    for (int i = 0; i < count; ++i) {
      if (selected[i].deviceid != XIAllDevices) continue;
      for (int b = 0; b < selected[i].mask_len && b < static_cast<int>(sizeof bits); ++b)
        bits[b] |= selected[i].mask[b];
    }
    x.Free(selected);
  }
  XISetMask(bits, XI_RawKeyPress);
  XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
  return xi.SelectEvents(display, root, &mask, 1) == Success;
}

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
  x.ChangeProperty(display, window, motif, motif, 32, PropModeReplace,
                   reinterpret_cast<const unsigned char*>(hints), 5);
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
  const bool found = x.GetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type,
                                         &format, &count, &left, &value) == Success &&
                     type == XA_WINDOW && count == 1;
  if (value) x.Free(value);
  return found;
}

// The text of the server's resource database, the root window's RESOURCE_MANAGER, which xrdb and
// the desktops' settings daemons write (Xlib reads it only once, when the connection opens).
std::string ResourceText(const Xlib& x, Display* display) {
  constexpr long kLongest = 1L << 20;  // in 32-bit units: 4 MiB, far beyond any desktop's resources
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* value = nullptr;
  std::string text;
  if (x.GetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, kLongest,
                          False, XA_STRING, &type, &format, &count, &left, &value) == Success &&
      type == XA_STRING && format == 8 && value != nullptr) {
    text.assign(reinterpret_cast<const char*>(value), count);
  }
  if (value) x.Free(value);
  return text;
}

// The name of an X request, as Xlib's own error message gives it ("GLX request
// X_GLXCreateContext"), or its numbers where the server does not tell. Asks the server, so never
// from an error handler.
std::string RequestName(const Xlib& x, Display* display, int major, int minor) {
  std::string key = std::to_string(major), prefix;
  if (major >= 128) {  // an extension's: find which one has this major opcode
    int count = 0;
    char** names = x.ListExtensions(display, &count);
    for (int i = 0; i < count && prefix.empty(); ++i) {
      int opcode = 0, event = 0, error = 0;
      if (x.QueryExtension(display, names[i], &opcode, &event, &error) && opcode == major)
        prefix = names[i];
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

struct X11State {
  Xlib xlib;
  bool keepErrors = true;
  std::optional<int> endStatus;  // set once the game has ended: the status the process ends with
  struct {
    bool seen = false;
    Display* display = nullptr;
    int request = 0, minor = 0;
    char text[160] = "";
  } error;
  bool attached = false;
  bool blackBackground = false;
  std::function<void()> lastWords;  // run before the process ends for a lost display
  Display* display = nullptr;
  ::Window window = 0;
  Xi xi;
  X11Activation activation;
};
X11State glue;  // the glue's one state: Xlib's handlers reach it only as a global

std::string Refused(const std::string& request) {
  return "the X server refused " + request + ": " + glue.error.text;
}

// XInput's opcode once the raw key presses are selected (SelectRawPresses), else nothing. A server
// that refuses leaves no error behind for the window's own steps; one from before stays theirs.
std::optional<int> RawPressOpcode() {
  Display* display = glue.display;
  glue.xlib.Sync(display, False);
  int opcode = 0, event = 0, error = 0;
  if (glue.error.seen || !glue.xi.Load() ||
      !glue.xlib.QueryExtension(display, "XInputExtension", &opcode, &event, &error))
    return std::nullopt;
  const bool selected = SelectRawPresses(glue.xlib, glue.xi, display, DefaultRootWindow(display));
  glue.xlib.Sync(display, False);
  if (!glue.error.seen && selected) return opcode;
  glue.error.seen = false;
  return std::nullopt;
}

// SDL pushes a generic event's data only for its event watchers, then frees it: the key of a raw
// press is taken here, as it is pushed.
int KeepRawPresses(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT || !event->syswm.msg ||
      event->syswm.msg->subsystem != SDL_SYSWM_X11)
    return 1;
  const XGenericEventCookie& cookie = event->syswm.msg->msg.x11.event.xcookie;
  if (cookie.type == GenericEvent && cookie.evtype == XI_RawKeyPress && cookie.data)
    glue.activation.KeepRawPress(cookie, static_cast<const XIRawEvent*>(cookie.data)->detail);
  return 1;
}

// Describing the error inside the handler is what Xlib's own does; naming its request would need
// the server, which a handler must not ask.
void Report(Display* display, const XErrorEvent& event) {
  if (glue.keepErrors && glue.error.seen) return;
  glue.error = {true, display, event.request_code, event.minor_code, ""};
  glue.xlib.GetErrorText(display, event.error_code, glue.error.text, sizeof glue.error.text);
  if (glue.keepErrors) return;
  platform::WriteErrorLine(Refused("request " + std::to_string(glue.error.request) + "." +
                                   std::to_string(glue.error.minor)));
  _exit(255);  // as after any runtime error of the layers below the game
}

int OnXError(Display* display, XErrorEvent* event) {
  Report(display, *event);
  return 0;  // kept: the step that caused it fails with it
}

// Once the game has ended, the display going away takes nothing from it: the process ends at once
// with the game's status, and nothing more is said. Nothing that might talk to the display again
// (exit handlers included) may run.
[[noreturn]] void EndAsTheGameEnded() {
  _exit(*glue.endStatus);
}

// Xlib calls this when the connection breaks (the X server ended, say), and ends the process
// itself if it returns. So it ends the game here, with its line, as the rules would not have.
int OnDisplayLost(Display*) {
  if (glue.lastWords) glue.lastWords();
  if (glue.endStatus) EndAsTheGameEnded();
  platform::WriteErrorLine("the display was lost");
  _exit(255);  // as after any runtime error of the layers below the game
}

timespec Until(const timespec& deadline) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  timespec left{deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
  if (left.tv_nsec < 0) {
    left.tv_sec -= 1;
    left.tv_nsec += 1000000000L;
  }
  return left.tv_sec < 0 ? timespec{} : left;
}

}  // namespace

namespace x11 {

void InstallErrorHandlers() {
  if (!glue.xlib.Load()) return;  // no libX11: SDL cannot use X11 either
  glue.xlib.SetErrorHandler(OnXError);
  glue.xlib.SetIOErrorHandler(OnDisplayLost);
}

void TreatErrors(Errors errors) {
  glue.keepErrors = errors == Errors::kKept || glue.endStatus.has_value();
  glue.error.seen = false;
}

void SetLastWords(std::function<void()> words) {
  glue.lastWords = std::move(words);
}

void GameOver(int status) {
  glue.endStatus = status;
  glue.keepErrors = true;  // a request refused now ends nothing: nobody takes the error
}

bool SleepWatchingDisplay(const timespec& deadline) {
  if (!glue.attached || !glue.endStatus) return false;
  // POLLRDHUP alone: the events waiting to be read do not wake the sleep, the server closing the
  // connection does (POLLHUP and POLLERR always do).
  pollfd connection{ConnectionNumber(glue.display), POLLRDHUP, 0};
  for (timespec left = Until(deadline); left.tv_sec > 0 || left.tv_nsec > 0;
       left = Until(deadline)) {
    connection.revents = 0;
    if (ppoll(&connection, 1, &left, nullptr) < 0) {
      if (errno == EINTR) continue;
      return false;  // cannot watch: the plain sleep serves
    }
    if (connection.revents & (POLLRDHUP | POLLHUP | POLLERR)) EndAsTheGameEnded();
    if (connection.revents != 0) return false;
  }
  return true;
}

std::string TakeError() {
  if (glue.attached) glue.xlib.Sync(glue.display, False);
  if (!glue.error.seen) return {};
  glue.error.seen = false;
  return Refused(RequestName(glue.xlib, glue.error.display, glue.error.request, glue.error.minor));
}

void Attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  glue.attached = glue.xlib.SetErrorHandler && SDL_GetWindowWMInfo(window, &info) &&
                  info.subsystem == SDL_SYSWM_X11;
  if (!glue.attached) return;
  glue.display = info.info.x11.display;
  glue.window = info.info.x11.window;
  glue.activation = X11Activation(RawPressOpcode());
  SDL_AddEventWatch(KeepRawPresses, nullptr);
  OfferOnlyMoveAndClose(glue.xlib, glue.display, glue.window);
  // SDL gives the window no background, so until the first buffer swap the server shows
  // whatever lay beneath (a white desktop, say). Black it is, from the instant it is mapped;
  // in the TrueColor visuals that OpenGL windows get, pixel 0 is black.
  glue.xlib.SetWindowBackground(glue.display, glue.window, 0);
  glue.blackBackground = true;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void SetCaption(const std::string& caption) {
  if (!glue.attached) return;
  const Atom name = glue.xlib.InternAtom(glue.display, "_NET_WM_NAME", False);
  const Atom utf8 = glue.xlib.InternAtom(glue.display, "UTF8_STRING", False);
  glue.xlib.ChangeProperty(glue.display, glue.window, name, utf8, 8, PropModeReplace,
                           reinterpret_cast<const unsigned char*>(caption.data()),
                           static_cast<int>(caption.size()));
}

void Detach() {
  if (glue.attached) SDL_DelEventWatch(KeepRawPresses, nullptr);
  glue.attached = false;
}

bool ExpectsFrame() {
  return glue.attached &&
         WindowManagerRuns(glue.xlib, glue.display, DefaultRootWindow(glue.display));
}

bool Unmanaged() {
  return glue.attached && !ExpectsFrame();
}

std::optional<double> DesktopScale() {
  if (!glue.attached) return std::nullopt;
  constexpr double kBaseDpi = 96.0;  // what X desktops scale from, as Windows does
  return XftDpi(ResourceText(glue.xlib, glue.display)).value_or(kBaseDpi) / kBaseDpi;
}

void AfterSwap() {
  if (!glue.attached || !glue.blackBackground) return;
  glue.xlib.SetWindowBackgroundPixmap(glue.display, glue.window, None);
  glue.blackBackground = false;
}

bool FollowsActivation() {
  return glue.attached;
}

void See(const SDL_SysWMmsg& message, InputSources& sources, Keyboard& keyboard) {
  if (glue.attached && message.subsystem == SDL_SYSWM_X11)
    glue.activation.See(message.msg.x11.event, glue.window, sources, keyboard);
}

bool RepeatPending() {
  return glue.attached && glue.activation.RepeatPending();
}

}  // namespace x11

#else  // SDL without X11: no X server to deal with

namespace x11 {
void InstallErrorHandlers() {}
void TreatErrors(Errors) {}
void GameOver(int) {}
bool SleepWatchingDisplay(const timespec&) {
  return false;
}
std::string TakeError() {
  return {};
}
void Attach(SDL_Window*) {}
void SetCaption(const std::string&) {}
void Detach() {}
bool ExpectsFrame() {
  return false;
}
bool Unmanaged() {
  return false;
}
std::optional<double> DesktopScale() {
  return std::nullopt;
}
void AfterSwap() {}
bool FollowsActivation() {
  return false;
}
void See(const SDL_SysWMmsg&, InputSources&, Keyboard&) {}
bool RepeatPending() {
  return false;
}
}  // namespace x11

#endif
