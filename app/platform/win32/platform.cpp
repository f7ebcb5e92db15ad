// The platform seam on Windows, with nothing but what Windows ships: user32 for the window and its
// messages, gdi32 and opengl32 for the WGL context, imm32 to keep input methods out of the window,
// winmm for the 1 ms timer period, kernel32 for the clock, the sleeping timer and the rest;
// XInput's controllers through the DLL Windows keeps in its system folder, loaded at run time
// (xinput.cpp). Owns the window (and its full screen at F11, full_screen.cpp), its device and GL
// contexts, the timer and the display's execution state; knows no rule of play. Sections: the
// command line, clock and sleep; keys; the fixed size and the scale; the window procedure; the
// window; OpenGL; text for whoever started the program (a stream, the parent's console or a message
// box); then the seam's functions, files named on the command line among them.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <fcntl.h>  // _O_BINARY and the other flags of _open_osfhandle
#include <imm.h>
#include <io.h>        // _open_osfhandle, _close
#include <mmsystem.h>  // timeBeginPeriod: left out by WIN32_LEAN_AND_MEAN

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/platform/win32/dpi_change.h"
#include "app/platform/win32/full_screen.h"
#include "app/platform/win32/key_places.h"
#include "app/platform/win32/key_reconcile.h"
#include "app/input/input_sources.h"
#include "app/platform/win32/system_library.h"
#include "app/platform/win32/taskbar.h"
#include "app/keyboard.h"
#include "app/platform/win32/command_words.h"
#include "app/pacing.h"
#include "app/platform/platform.h"
#include "app/platform/shared/whole_scale.h"
#include "draw/extension_list.h"
#include "app/platform/win32/work_area.h"
#include "app/platform/win32/xinput.h"
#include "app/platform/win32/xinput_pads.h"
#include "app/window_scale.h"

// Newer than some SDKs and MinGW headers; the values are fixed in Windows' ABI.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif
#ifndef USER_DEFAULT_SCREEN_DPI
#define USER_DEFAULT_SCREEN_DPI 96
#endif

namespace {

constexpr wchar_t kClassName[] = L"OrvantaWindow";
// A fixed frame: caption, window menu and close box; no sizing border, no minimise or maximise box.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = 0;

// Everything the window procedure must reach. Windows calls WndProc with nothing but the window
// handle, so this state lives at file scope; it belongs to the single thread that made the window.
struct Win32State {
  HINSTANCE instance = nullptr;
  bool classRegistered = false;
  HWND window = nullptr;
  HDC dc = nullptr;
  HGLRC context = nullptr;
  bool timerPeriodHeld = false;
  bool active = false;              // this program owns the foreground (WM_ACTIVATEAPP)
  std::function<void()> lastWords;  // run when the session ends (WM_ENDSESSION)
  Keyboard* keyboard = nullptr;     // set only while PumpMessages runs
  InputSources sources;             // the keyboard and the controllers, merged
  PadCadence padCadence;            // when the controllers are read next
  // The window as the game asked for it: the size of its picture, where the client area goes, the
  // scale asked for (the caption is not kept).
  platform::WindowRequest request{};
  // The fixed size: the window's scale (window_scale.h) for its monitor's DPI, whole or not, the
  // client area it gives and the outer size that gives that at the window's current DPI and theme
  // (0 until the window is made).
  double scale = 1.0;
  SIZE client{};
  SIZE frame{};
  bool correctingFrame = false;  // a correction of the frame's size is on its way through
  bool movingOrSizing = false;   // inside the modal loop of a drag by the caption
  bool fitAfterMove = false;     // a change of DPI in that drag was applied as Windows suggested
  HMONITOR monitor = nullptr;    // the monitor the window's scale was last chosen for
  // The size answered to WM_GETDPISCALEDSIZE, which the WM_DPICHANGED that follows applies.
  std::optional<DpiAnswer> dpiAnswer;
  // The clock: the performance counter from Startup on, and the timer that sleeps on it.
  LONGLONG counterOrigin = 0;
  LONGLONG counterFrequency = 1;
  HANDLE sleepTimer = nullptr;  // high-resolution waitable timer; null: Sleep on the 1 ms period
  HICON icon = nullptr;         // the window class's icons, loaded at the system's two sizes
  HICON smallIcon = nullptr;
  HICON dpiSmallIcon = nullptr;  // the small icon at the DPI of a monitor the window moved to
};
Win32State win32;

std::string Narrow(const std::wstring& wide) {
  const int length = static_cast<int>(wide.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

std::wstring Widen(const char* utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (length <= 1) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
  wide.resize(static_cast<size_t>(length - 1));
  return wide;
}

// Windows' own words for an error code (in the user's language), as one line.
std::string SystemReason(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason;
  if (length > 0) {
    reason = Narrow(std::wstring(text, length));
    LocalFree(text);
  }
  // System messages end in ".\r\n"; the error is one line.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  if (reason.empty()) reason = "Windows error " + std::to_string(code);
  return reason;
}

// "what: why", with why in Windows' own words for the last error, so a player's report names the
// cause. Some calls fail without setting an error; the line says that instead.
std::string Failure(const std::string& what) {
  const DWORD code = GetLastError();
  if (code == 0) return what + " (Windows gave no reason)";
  return what + ": " + SystemReason(code);
}

// One step of opening the window failed: the line names the window, the step and Windows' reason.
std::string StepFailure(const char* step) {
  return Failure(std::string("cannot open the window: ") + step + " failed");
}

// --- Clock and sleep
// ------------------------------------------------------------------------------ The game's
// millisecond N is the instant origin + N ms on the performance counter, which no change of the
// wall clock moves. Milliseconds reads it rounded down and SleepUntil wakes at or just after the
// instant itself, so the two always agree on which millisecond it is.

LONGLONG CounterNow() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// Split into whole seconds and the rest, so that no product overflows at any counter frequency.
uint64_t CounterToMs(LONGLONG ticks) {
  const LONGLONG f = win32.counterFrequency;
  return static_cast<uint64_t>(ticks / f * 1000 + ticks % f * 1000 / f);
}

LONGLONG MsToCounter(uint64_t ms) {
  const LONGLONG f = win32.counterFrequency;
  const auto whole = static_cast<LONGLONG>(ms / 1000);
  const auto rest = static_cast<LONGLONG>(ms % 1000);
  return whole * f +
         (rest * f + 999) / 1000;  // rounded up: never an instant before the millisecond
}

// 100 ns units, rounded up, as waitable timers count.
LONGLONG CounterTo100ns(LONGLONG ticks) {
  const LONGLONG f = win32.counterFrequency;
  return ticks / f * 10000000 + (ticks % f * 10000000 + f - 1) / f;
}

uint64_t ElapsedMs() {
  return CounterToMs(CounterNow() - win32.counterOrigin);
}

// Windows 10 1803 and later wake a high-resolution waitable timer within a fraction of a
// millisecond of its due time; older systems refuse the flag, and the sleep falls back on Sleep
// with the 1 ms timer period that Startup asks for.
void MakeSleepTimer() {
  win32.sleepTimer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                            TIMER_ALL_ACCESS);
}

// Waits once for about `ticks` of the counter; false when the timer failed.
bool WaitOnTimer(LONGLONG ticks) {
  // A negative due time is relative. SetWaitableTimer's absolute due times are on the wall clock,
  // which the user or the time service may set back or forward at any moment (back by an hour,
  // and the game would freeze for an hour); the deadline is kept absolute on the counter instead,
  // and the timer is given the distance to it, measured just before the wait.
  LARGE_INTEGER due;
  due.QuadPart = -CounterTo100ns(ticks);
  return SetWaitableTimer(win32.sleepTimer, &due, 0, nullptr, nullptr, FALSE) &&
         WaitForSingleObject(win32.sleepTimer, INFINITE) == WAIT_OBJECT_0;
}

void SleepUntilCounter(LONGLONG deadline) {
  for (LONGLONG left = deadline - CounterNow(); left > 0; left = deadline - CounterNow()) {
    if (win32.sleepTimer != nullptr) {
      if (WaitOnTimer(left)) continue;
      // A timer that failed once is not trusted again: Sleep serves from here on.
      CloseHandle(win32.sleepTimer);
      win32.sleepTimer = nullptr;
    }
    // Sleep(n) on the 1 ms period returns within about a millisecond after n ms; the loop sleeps
    // again, never spinning, in the rare case it returned before the deadline.
    ::Sleep(static_cast<DWORD>((CounterToMs(left) + 1)));
  }
}

// --- Keys ---------------------------------------------------------------------------------------

// Windows reports both Shift keys as VK_SHIFT, both Ctrl keys as VK_CONTROL and both Alt keys as
// VK_MENU; the game's key codes give each side its own code (160..165). The two Shift keys share
// the extended bit and differ only in their scan code, which MapVirtualKey turns into the sided
// code; right Ctrl and right Alt (AltGr) are the extended variants of their left keys.
// A typing key (a letter, a digit, punctuation) goes by its place, as on the other platforms: the
// code the US layout gives that place, whatever the layout in use types there.
int32_t KeyCode(WPARAM virtualKey, LPARAM lParam) {
  const UINT scanCode = static_cast<UINT>((lParam >> 16) & 0xFF);
  const bool extended = (lParam & (1L << 24)) != 0;
  if (const int32_t placed = UsKeyAt(scanCode, extended)) return placed;
  switch (virtualKey) {
    case VK_SHIFT: {
      const UINT sided = MapVirtualKeyW(scanCode, MAPVK_VSC_TO_VK_EX);
      return sided == VK_RSHIFT ? VK_RSHIFT : VK_LSHIFT;
    }
    case VK_CONTROL: return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return extended ? VK_RMENU : VK_LMENU;
    default: return static_cast<int32_t>(virtualKey);
  }
}

// AltGr (right Alt on many European layouts) comes as a left Ctrl down immediately followed by a
// right Alt down, both with the same message time; the left Ctrl is Windows' own invention for
// the Ctrl+Alt that AltGr means, not a key the player pressed. SDL and GLFW tell it apart the same
// way: by the right Alt key message waiting right behind it, at the same time. The key-up of the
// fake Ctrl is skipped alike, so it never releases a left Ctrl the player holds.
bool IsAltGrsLeftControl(WPARAM virtualKey, LPARAM lParam) {
  if (virtualKey != VK_CONTROL || (lParam & (1L << 24)) != 0) return false;
  // Read before peeking: a peek may make the message it finds the one GetMessageTime answers for.
  const auto time = static_cast<DWORD>(GetMessageTime());
  MSG next;
  // Key messages only, so a posted message queued in between cannot hide the right Alt. The range
  // also holds WM_CHAR and its kin (0x12 there is Ctrl+R), hence the check of the message's kind.
  if (!PeekMessageW(&next, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) return false;
  const bool keyMessage = next.message == WM_KEYDOWN || next.message == WM_SYSKEYDOWN ||
                          next.message == WM_KEYUP || next.message == WM_SYSKEYUP;
  return keyMessage && next.wParam == VK_MENU && (next.lParam & (1L << 24)) != 0 &&
         next.time == time;
}

// Whether Windows has the key down now. GetKeyState is this thread's state as of the messages it
// has read, so a key-up that a modal loop (the window menu, moving the window) read and ate shows
// there, and so does the first Shift let go while both were held, which sends no key-up at all.
// GetAsyncKeyState is the keyboard itself, so a key-up Windows delivered to another window without
// deactivating this one (Win+V, Win+Space, the Game Bar) shows there. Down only if both agree.
// `key` is a code as KeyCode gives it: a typing key is asked about by what the layout in use calls
// the key in its place.
bool SystemHasKeyDown(int32_t key) {
  const UINT place = PlaceOfUsKey(key);
  const int code = place != 0 ? static_cast<int>(MapVirtualKeyW(place, MAPVK_VSC_TO_VK)) : key;
  return (GetKeyState(code) & 0x8000) != 0 && (GetAsyncKeyState(code) & 0x8000) != 0;
}

void RecordKey(UINT message, WPARAM wParam, LPARAM lParam) {
  if (win32.keyboard == nullptr) return;  // before the keyboard model starts, or on the way out
  if (IsAltGrsLeftControl(wParam, lParam)) return;
  const int32_t code = KeyCode(wParam, lParam);
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    // Bit 30 is the key's previous state: set on the repeats Windows sends while a key stays down.
    if ((lParam & (1L << 30)) != 0)
      win32.sources.KeyRepeat(*win32.keyboard, code);
    else
      win32.sources.KeyDown(*win32.keyboard, code);
  } else {
    win32.sources.KeyUp(*win32.keyboard, code);
  }
}

// --- The fixed size and the scale
// -----------------------------------------------------------------

// The frame around a client area at `dpi`: caption and borders. AdjustWindowRectExForDpi (Windows
// 10 1607) knows them at any DPI; where it is missing, AdjustWindowRectEx's answer for the system
// DPI serves, and KeepClientSize corrects what is left by measuring. False when neither answers.
bool FrameInsetsAt(UINT dpi, FrameInsets& insets) {
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = reinterpret_cast<AdjustForDpi>(reinterpret_cast<void (*)()>(
      GetProcAddress(LoadSystemLibrary(L"user32.dll"), "AdjustWindowRectExForDpi")));
  RECT frame{0, 0, 0, 0};
  const bool sized = adjustForDpi != nullptr && dpi != 0
                         ? adjustForDpi(&frame, kStyle, FALSE, kExStyle, dpi)
                         : AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  if (sized) insets = FrameInsets{-frame.left, -frame.top, frame.right, frame.bottom};
  return sized;
}

// A monitor's DPI: GetDpiForMonitor's effective DPI (shcore.dll, Windows 8.1 and later, loaded from
// the system folder at run time, so the exe imports only what every Windows has), else the system's
// (GetDpiForSystem, Windows 10 1607), else the screen's LOGPIXELSX, the DPI of Windows 7 and 8.
UINT MonitorDpi(HMONITOR monitor) {
  using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  using DpiForSystem = UINT(WINAPI*)();
  static const HMODULE shcore = LoadSystemLibrary(L"shcore.dll");  // kept for the run, like user32
  static const auto dpiForMonitor = reinterpret_cast<DpiForMonitor>(reinterpret_cast<void (*)()>(
      shcore != nullptr ? GetProcAddress(shcore, "GetDpiForMonitor") : nullptr));
  static const auto dpiForSystem = reinterpret_cast<DpiForSystem>(reinterpret_cast<void (*)()>(
      GetProcAddress(LoadSystemLibrary(L"user32.dll"), "GetDpiForSystem")));
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the scale the player chose for the monitor
  UINT dpiX = 0, dpiY = 0;
  if (dpiForMonitor != nullptr && monitor != nullptr &&
      dpiForMonitor(monitor, kEffectiveDpi, &dpiX, &dpiY) == S_OK && dpiX != 0)
    return dpiX;
  if (dpiForSystem != nullptr) return dpiForSystem();
  const HDC screen = GetDC(nullptr);
  const int logPixels = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return logPixels > 0 ? static_cast<UINT>(logPixels) : USER_DEFAULT_SCREEN_DPI;
}

// A monitor's work area: the screen less the taskbar and docked toolbars, wherever the player keeps
// them. Placed from the screen's corner, a window would lie under a taskbar at the top or on the
// left, which stays on top of it.
ScreenRect WorkAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  RECT work;
  if (monitor != nullptr && GetMonitorInfoW(monitor, &info)) {
    work = info.rcWork;
  } else if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
    work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return ScreenRect{work.left, work.top, work.right, work.bottom};
}

// What the window asks of its size: the game's frame and the player's --scale.
SizeRequest Asked() {
  return SizeRequest{win32.request.width, win32.request.height, win32.request.scale};
}

// Measures the client area and, if it is not the wanted size (a caption of another height after a
// change of DPI or theme, a system that sized the frame its own way), makes the frame as much
// larger or smaller as the client area is off, keeping its top-left corner. Measured against the
// window as it is, so a size the system will not give is asked for again, never compounded.
void KeepClientSize() {
  RECT client, outer;
  if (win32.correctingFrame || IsIconic(win32.window) || !GetClientRect(win32.window, &client) ||
      !GetWindowRect(win32.window, &outer)) {
    return;
  }
  const LONG dx = win32.client.cx - (client.right - client.left);
  const LONG dy = win32.client.cy - (client.bottom - client.top);
  if (dx == 0 && dy == 0) return;
  win32.frame.cx = outer.right - outer.left + dx;
  win32.frame.cy = outer.bottom - outer.top + dy;
  win32.correctingFrame = true;  // the SetWindowPos below comes back through WM_WINDOWPOSCHANGED
  SetWindowPos(win32.window, nullptr, 0, 0, win32.frame.cx, win32.frame.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  win32.correctingFrame = false;
}

// The small icon (caption, window menu) drawn for `dpi`: at 150 % Windows asks for 24 pixels where
// the class's icon was loaded for the system's DPI. GetSystemMetricsForDpi is Windows 10 1607's;
// before it, a monitor's own DPI never reaches a window's icon anyway. A failure keeps the icon
// there is.
void SetSmallIconFor(HWND window, UINT dpi) {
  using MetricsForDpi = int(WINAPI*)(int, UINT);
  static const auto metricsForDpi = reinterpret_cast<MetricsForDpi>(reinterpret_cast<void (*)()>(
      GetProcAddress(LoadSystemLibrary(L"user32.dll"), "GetSystemMetricsForDpi")));
  if (metricsForDpi == nullptr) return;
  constexpr WORD kIconId = 1;
  const auto icon = static_cast<HICON>(LoadImageW(win32.instance, MAKEINTRESOURCEW(kIconId),
                                                  IMAGE_ICON, metricsForDpi(SM_CXSMICON, dpi),
                                                  metricsForDpi(SM_CYSMICON, dpi), 0));
  if (icon == nullptr) return;
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  if (win32.dpiSmallIcon != nullptr) DestroyIcon(win32.dpiSmallIcon);
  win32.dpiSmallIcon = icon;
}

// Every monitor with its work area and DPI, for the pure choice of where a change of DPI goes.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, RECT*, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    const RECT& b = info.rcMonitor;
    const RECT& w = info.rcWork;
    reinterpret_cast<std::vector<MonitorArea>*>(list)->push_back(
        {{b.left, b.top, b.right, b.bottom},
         {w.left, w.top, w.right, w.bottom},
         MonitorDpi(monitor)});
  }
  return TRUE;
}

std::vector<MonitorArea> Monitors() {
  std::vector<MonitorArea> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

ScreenRect ToScreenRect(const RECT& r) {
  return ScreenRect{r.left, r.top, r.right, r.bottom};
}

// The window's frame at `dpi` on the monitor a change to that DPI takes a window at `at` to.
FramedSize FrameForDpiChange(UINT dpi, const RECT& at, ScreenRect& work) {
  const std::vector<MonitorArea> monitors = Monitors();
  const MonitorArea* destination = DpiDestination(monitors, ToScreenRect(at), dpi);
  work = destination != nullptr ? destination->work
                                : WorkAreaOf(MonitorFromRect(&at, MONITOR_DEFAULTTONEAREST));
  FrameInsets insets;
  FrameInsetsAt(dpi, insets);
  return FrameAtDpi(Asked(), dpi, work, insets);
}

// Takes `size` (scale and frame) at `placed`.
void TakeSize(HWND window, const FramedSize& size, const ScreenRect& placed) {
  win32.scale = size.scale;
  win32.client = SIZE{size.clientWidth, size.clientHeight};
  win32.frame = SIZE{size.width, size.height};
  SetWindowPos(window, nullptr, placed.left, placed.top, size.width, size.height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The size answered before a change to `dpi`: the frame on the monitor the change takes the window
// to, kept for the WM_DPICHANGED that follows.
SIZE AnswerDpiScaledSize(HWND window, UINT dpi) {
  RECT now{};
  GetWindowRect(window, &now);
  ScreenRect work;
  const FramedSize size = FrameForDpiChange(dpi, now, work);
  win32.dpiAnswer = DpiAnswer{dpi, size};
  return SIZE{size.width, size.height};
}

// The window on a monitor of `dpi`: the size answered for it (else that monitor's scale), in the
// rectangle Windows suggests when it has that size (else at its top-left), moved into the monitor's
// work area with its caption on it; in the middle of a drag left where Windows suggests, under the
// pointer, and fitted so when the move ends (WM_EXITSIZEMOVE).
void FollowDpi(HWND window, UINT dpi, const RECT& suggested) {
  ScreenRect work;
  const FramedSize fresh = FrameForDpiChange(dpi, suggested, work);
  const FramedSize size = SizeToApply(win32.dpiAnswer, dpi, fresh);
  win32.dpiAnswer.reset();
  const Placing placing = win32.movingOrSizing ? Placing::kMidDrag : Placing::kSettled;
  if (placing == Placing::kMidDrag) win32.fitAfterMove = true;
  TakeSize(window, size, PlaceAfterDpiChange(size, ToScreenRect(suggested), work, placing));
  win32.monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  SetSmallIconFor(window, dpi);
}

// Whether a refit moves a window whose size stays: only a new size is placed after a move to a
// monitor of the same DPI (the player may leave the window half off the screen), while after a
// change of the displays, the end of a drag that changed the DPI or full screen, the window is put
// on the work area with its caption on it.
enum class Refit { kIfResized, kOntoWorkArea };

// The scale chosen again for the DPI and work area of the monitor the window is on, so a window too
// large for it fits again (and one moved back grows again).
void RefitToMonitor(HWND window, HMONITOR monitor, Refit refit) {
  win32.monitor = monitor;
  RECT now{};
  if (!GetWindowRect(window, &now)) return;
  const UINT dpi = MonitorDpi(monitor);
  const ScreenRect work = WorkAreaOf(monitor);
  FrameInsets insets;
  FrameInsetsAt(dpi, insets);
  const FramedSize size = FrameAtDpi(Asked(), dpi, work, insets);
  const bool resized = size.clientWidth != win32.client.cx || size.clientHeight != win32.client.cy;
  if (!resized && refit == Refit::kIfResized) return;
  const ScreenRect placed = PlaceAfterDpiChange(size, ToScreenRect(now), work, Placing::kSettled);
  if (resized || placed != ToScreenRect(now)) TakeSize(window, size, placed);
}

// Moved to another monitor of the same DPI: no WM_DPICHANGED comes.
void RefitOnNewMonitor(HWND window) {
  const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  if (win32.movingOrSizing || monitor == win32.monitor) return;
  RefitToMonitor(window, monitor, Refit::kIfResized);
}

// The end of a drag by the caption: a change of DPI on the way was applied as Windows suggested,
// so the window is fitted to the work area of the monitor it ended on now.
void FitAfterMove(HWND window) {
  win32.movingOrSizing = false;
  const bool fit = win32.fitAfterMove;
  win32.fitAfterMove = false;
  if (fit && !win32_full_screen::Active())
    RefitToMonitor(window, MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST),
                   Refit::kOntoWorkArea);
  else
    RefitOnNewMonitor(window);
}

// The whole of the monitor the window is on now, as the displays are (MonitorOf's choice: the one
// it overlaps most, else the nearest); Windows' own nearest monitor where none is listed.
RECT CoveredMonitor(HWND window) {
  RECT now{};
  GetWindowRect(window, &now);
  const std::vector<MonitorArea> monitors = Monitors();
  if (const MonitorArea* monitor = MonitorOf(monitors, ToScreenRect(now)))
    return RECT{monitor->bounds.left, monitor->bounds.top, monitor->bounds.right,
                monitor->bounds.bottom};
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcMonitor;
}

// F11: full screen, or back to the window where it was. A change of the monitor's scale while the
// window covered it was let be (WM_DPICHANGED below), so the window comes back at that scale now,
// on the work area, its caption's icon drawn for it.
void ToggleFullScreen(HWND window) {
  if (!win32_full_screen::Active()) {
    win32_full_screen::Enter(window, CoveredMonitor(window));
    return;
  }
  win32_full_screen::Leave(window);
  const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  RefitToMonitor(window, monitor, Refit::kOntoWorkArea);
  SetSmallIconFor(window, MonitorDpi(monitor));
}

// The displays changed (a resolution, a monitor switched off, unplugged or added): full screen
// covers the monitor the window is on now; a window takes that monitor's scale and work area.
void FollowDisplays(HWND window) {
  if (IsIconic(window)) return;  // placed when it is restored, by the move that brings it back
  if (win32_full_screen::Active()) {
    win32_full_screen::Enter(window, CoveredMonitor(window));
    return;
  }
  RefitToMonitor(window, MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), Refit::kOntoWorkArea);
}

// --- The window procedure ------------------------------------------------------------------------

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ENDSESSION:
      // The session ends: Windows may end the process any moment after this returns, without
      // unwinding, so what must reach the disk goes now.
      if (wParam && win32.lastWords) win32.lastWords();
      return 0;
    case WM_CLOSE:
      // The close box, the window menu's Close and Alt+F4 all arrive here; the game ends only by
      // its own rules, so the request is answered and nothing happens.
      return 0;
    case WM_PAINT:
      // Nothing is redrawn until the next frame is presented; without validating, Windows would
      // keep sending WM_PAINT and the queue would never drain.
      ValidateRect(window, nullptr);
      return 0;
    case WM_SYSCOMMAND:
      // Windows sends these to the active window before it starts the screen saver or switches
      // the monitor off; answering them without DefWindowProc refuses. Current Windows no longer
      // asks before the display sleeps: the execution state (WM_ACTIVATEAPP) keeps it on. The low
      // four bits of wParam are Windows' own. (Wine never sends them: the X server's blanking is
      // its own.)
      if (win32.active &&
          ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER)) {
        return 0;
      }
      // The keyboard's way into the window menu carries the character in lParam. Alt+Space (' ')
      // opens the window menu, as in every Windows program. Alt or F10 let go alone (0) would put
      // the menu into keyboard mode: a modal loop that stops the game with nothing on the screen
      // to show why. Alt with any other character (Alt+Enter above all) would look that character
      // up as a menu mnemonic, find none (WM_MENUCHAR) and play the error sound. All refused; the
      // key itself has already reached the keyboard model as a key-down.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam != ' ') return 0;
      break;
    case WM_EXITSIZEMOVE: FitAfterMove(window); break;
    case WM_DISPLAYCHANGE:
      // After a change of resolution, or of the monitors (one switched off, unplugged or added).
      FollowDisplays(window);
      break;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
      if (message == WM_ENTERSIZEMOVE) win32.movingOrSizing = true;
      // The window menu and moving the window run modal loops inside DispatchMessage that read
      // the key messages themselves; a key let go meanwhile would stay held for ever. Like a
      // switch to another program, and told (and recorded) as one: every key released. (After the
      // loop, PumpMessages reconciles what is held with Windows' own key state as well.)
      // The program stays in front, so the controllers are read on.
      if (win32.keyboard != nullptr) win32.sources.Interrupt(*win32.keyboard);
      break;
    case WM_ACTIVATEAPP:
      win32.active = wParam != 0;
      // A key let go while another program had the keyboard sends its key-up there, not here;
      // and a key still held on return only repeats, with the previous-state bit set, so it
      // counts as neither held nor pressed until it is let go and pressed again.
      if (win32.keyboard != nullptr) {
        if (win32.active)
          win32.sources.Activate(*win32.keyboard);
        else
          win32.sources.Deactivate(*win32.keyboard);
      }
      // While the player plays, the display must not dim or sleep: the game takes no mouse or
      // keyboard input for long stretches when the ball is in flight. Given back on deactivation,
      // so a game left behind another window does not keep the display on.
      SetThreadExecutionState(win32.active ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED : ES_CONTINUOUS);
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      RecordKey(message, wParam, lParam);
      if (win32_full_screen::Toggles(message, wParam, lParam)) ToggleFullScreen(window);
      // DefWindowProc still sees the system keys: Alt+F4 becomes a close request (ignored above)
      // and Alt+Space opens the window menu, as in every Windows program.
      break;
    case WM_GETMINMAXINFO:
      // The window is never to change size: whatever sizes it (a maximise asked by the launcher or
      // another program) gets the one size. (Sent once before the frame is known: then left alone.)
      if (win32.frame.cx > 0 && !win32_full_screen::Active()) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMaxSize = POINT{win32.frame.cx, win32.frame.cy};
        limits->ptMinTrackSize = limits->ptMaxSize;
        limits->ptMaxTrackSize = limits->ptMaxSize;
      }
      return 0;
    case WM_WINDOWPOSCHANGING: {
      // Every change of position and size passes here first: the size is held to the frame's,
      // except for a minimised window, whose size is its taskbar button's business.
      auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
      if (win32.frame.cx > 0 && (position->flags & SWP_NOSIZE) == 0 && !IsIconic(window) &&
          !win32_full_screen::Active()) {
        position->cx = win32.frame.cx;
        position->cy = win32.frame.cy;
      }
      break;
    }
    case WM_WINDOWPOSCHANGED:
      if (win32.frame.cx > 0 && !win32_full_screen::Active()) {
        KeepClientSize();
        RefitOnNewMonitor(window);  // moved by the keyboard (Win+Shift+arrow) or another program
      }
      break;
    case WM_GETDPISCALEDSIZE:
      // Asked before a change of DPI (Windows 10 1703 and later). Unanswered, Windows would scale
      // the whole window, client area included, and place that larger or smaller window so the
      // pointer stays on its caption; the top-left it then suggests is wrong for the game's fixed
      // size, and the window can land back on the monitor it came from. The answer is the frame
      // at the scale of the monitor the window goes to (the one at that DPI it mostly covers), and
      // WM_DPICHANGED applies that very size.
      // In full screen the window keeps the monitor's size: nothing is kept for the change.
      if (win32_full_screen::Active()) {
        RECT now{};
        GetWindowRect(window, &now);
        *reinterpret_cast<SIZE*>(lParam) = SIZE{now.right - now.left, now.bottom - now.top};
        return TRUE;
      }
      *reinterpret_cast<SIZE*>(lParam) = AnswerDpiScaledSize(window, static_cast<UINT>(wParam));
      return TRUE;
    case WM_DPICHANGED:
      // Dragged to a monitor of another scale: the window takes the size answered above, in the
      // rectangle Windows suggests for it (on Windows before 1703, which does not ask, the new
      // monitor's scale at the suggested top-left), kept in its work area with the caption on it;
      // the small icon in the caption is redrawn for the new DPI.
      // A full screen covers its monitor again, whatever Windows suggests; the window comes back
      // where it was, at the scale the monitor has then (ToggleFullScreen).
      if (win32_full_screen::Active()) {
        win32.dpiAnswer.reset();
        win32_full_screen::Enter(window, CoveredMonitor(window));
      } else {
        FollowDpi(window, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      }
      return 0;
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// --- The window ----------------------------------------------------------------------------------

bool RegisterWindowClass(std::string& error) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // OpenGL keeps the pixel format in the device context, so the window needs a DC of its own
  // that stays valid from GetDC to the end of the run.
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = WndProc;
  windowClass.hInstance = win32.instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // The icon is resource 1 of app/platform/win32/orvanta.rc. Both sizes are loaded from it, each at
  // the size the system draws it (32 for Alt+Tab and the taskbar, 16 for the caption at 100 %), so
  // Windows picks the drawing made for that size instead of shrinking the large one. Not LR_SHARED:
  // a shared load hands back the image first cached under the id whatever size is asked, so the
  // small icon could be the large one shrunk. Freed with the class in CloseGameWindow.
  constexpr WORD kIconId = 1;
  win32.icon =
      static_cast<HICON>(LoadImageW(win32.instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  win32.smallIcon = static_cast<HICON>(LoadImageW(win32.instance, MAKEINTRESOURCEW(kIconId),
                                                  IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                  GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hIcon = win32.icon;
  windowClass.hIconSm = win32.smallIcon;
  windowClass.hbrBackground = nullptr;  // no erase: OpenGL owns every client pixel
  windowClass.lpszClassName = kClassName;
  SetLastError(0);  // a stale error would name a wrong cause
  if (RegisterClassExW(&windowClass) == 0) {
    error = StepFailure("registering the window class");
    return false;
  }
  win32.classRegistered = true;
  return true;
}

// The primary monitor, whose top-left corner is always the screen's origin.
HMONITOR PrimaryMonitor() {
  return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

// The frame around the window as it is, measured.
bool MeasuredInsets(POINT& clientCorner, FrameInsets& insets) {
  RECT outer, client;
  clientCorner = POINT{0, 0};
  if (!ClientToScreen(win32.window, &clientCorner) || !GetWindowRect(win32.window, &outer) ||
      !GetClientRect(win32.window, &client))
    return false;
  insets = FrameInsets{clientCorner.x - outer.left, clientCorner.y - outer.top,
                       outer.right - clientCorner.x - client.right,
                       outer.bottom - clientCorner.y - client.bottom};
  return true;
}

// Moves the window so that its client area's top-left corner is where the request puts it from
// the work area's top-left, for the frame as measured (further in where the caption needs the
// room), then back into the work area as when it was placed.
void KeepClientCorner(const ScreenRect& work) {
  POINT origin;
  FrameInsets insets;
  if (!MeasuredInsets(origin, insets)) return;
  const ClientCorner corner =
      CornerAtScale(win32.request.left, win32.request.top, win32.scale, insets);
  const LONG dx = work.left + corner.x - origin.x;
  const LONG dy = work.top + corner.y - origin.y;
  if (dx == 0 && dy == 0) return;
  const ScreenRect moved =
      KeepFrameInWorkArea(ScreenRect{origin.x - insets.left + dx, origin.y - insets.top + dy,
                                     origin.x + win32.client.cx + insets.right + dx,
                                     origin.y + win32.client.cy + insets.bottom + dy},
                          work);
  SetWindowPos(win32.window, nullptr, moved.left, moved.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// Makes the window, hidden; `lowered` is set to the line that says why its scale was lowered, if it
// was.
bool CreateGameWindow(const platform::WindowRequest& wanted, std::string& error,
                      std::string& lowered) {
  // The client area is width x height times the scale, whole or not, sized exactly by the frame
  // around it; its top-left corner lands on (left, top) times the scale from the work area's
  // top-left, further in where the caption needs the room; a frame that would reach past the work
  // area is moved up and left into it.
  win32.request = wanted;
  const HMONITOR monitor = PrimaryMonitor();
  const ScreenRect work = WorkAreaOf(monitor);
  const UINT dpi = MonitorDpi(monitor);
  FrameInsets insets;
  SetLastError(0);
  if (!FrameInsetsAt(dpi, insets)) {
    error = StepFailure("sizing the window's frame");
    return false;
  }
  const ScaleQuestion question = QuestionAtDpi(Asked(), dpi, work, insets);
  const WindowFit fit = FitWindow(question);
  lowered = LoweredNote(question, fit);
  win32.scale = fit.scale;
  win32.client = SIZE{fit.width, fit.height};
  const ClientCorner corner = CornerAtScale(wanted.left, wanted.top, win32.scale, insets);
  const LONG left = work.left + corner.x, top = work.top + corner.y;
  const ScreenRect placed = KeepFrameInWorkArea(
      ScreenRect{left - insets.left, top - insets.top, left + win32.client.cx + insets.right,
                 top + win32.client.cy + insets.bottom},
      work);
  const std::wstring caption = Widen(wanted.caption);
  SetLastError(0);
  win32.window = CreateWindowExW(kExStyle, kClassName, caption.c_str(), kStyle, placed.left,
                                 placed.top, placed.right - placed.left, placed.bottom - placed.top,
                                 nullptr, nullptr, win32.instance, nullptr);
  if (win32.window == nullptr) {
    error = StepFailure("creating the window");
    return false;
  }
  win32.frame = SIZE{placed.right - placed.left, placed.bottom - placed.top};
  win32.monitor = monitor;
  // Where AdjustWindowRectExForDpi is missing, the frame was sized for the system's DPI, which may
  // not be the primary monitor's now (the scale was changed since sign-in, or the laptop was
  // docked), and the window's caption and borders are its monitor's: measure, and correct the
  // size and then the place.
  KeepClientSize();
  KeepClientCorner(work);
  // An East-Asian input method would take the arrows and Enter for its composition window once a
  // composition starts. With no input context the window gets plain key messages only; the game
  // reads keys, never text. (SDL does the same while text input is off.)
  ImmAssociateContextEx(win32.window, nullptr, 0);
  SetLastError(0);
  win32.dc = GetDC(win32.window);
  if (win32.dc == nullptr) {
    error = StepFailure("getting the window's device context");
    return false;
  }
  return true;
}

// Windows hands the launcher's show state (a shortcut's "Run: Minimized" or "Maximized",
// `start /min`, `start /max`, a launcher that hides its children) to the first ShowWindow of the
// process in place of what it asks. Minimised, the start-up would read its pictures back from a
// window with no client area; maximised, the picture would sit in a corner of a larger one. The
// first show takes whatever comes, a second one restores the window at its own size and place.
void ShowRestored() {
  ShowWindow(win32.window, SW_SHOWNORMAL);
  if (!IsWindowVisible(win32.window) || IsIconic(win32.window) || IsZoomed(win32.window)) {
    ShowWindow(win32.window, SW_RESTORE);
  }
  KeepClientSize();
}

// --- OpenGL --------------------------------------------------------------------------------------

// How well a pixel format suits the game, best greatest; a format it cannot use at all is skipped
// before. In order of weight: the vendor's driver (an ICD, on the graphics card) before Microsoft's
// generic software OpenGL, which every Windows offers as well and which is many times slower; the
// desktop compositor's support; the desktop's own colour depth; no buffer the game does not use.
using FormatRank = std::tuple<int, int, int, int>;

FormatRank RankFormat(const PIXELFORMATDESCRIPTOR& format, int desktopBits) {
  const bool generic = (format.dwFlags & PFD_GENERIC_FORMAT) != 0;
  const bool accelerated = (format.dwFlags & PFD_GENERIC_ACCELERATED) != 0;  // an old MCD driver
  const int driver = !generic ? 2 : accelerated ? 1 : 0;
  const int composition = (format.dwFlags & PFD_SUPPORT_COMPOSITION) != 0 ? 1 : 0;
  const int depthMiss = -std::abs(static_cast<int>(format.cColorBits) - desktopBits);
  const int unused = -(format.cAlphaBits + format.cAccumBits + format.cDepthBits +
                       format.cStencilBits + format.cAuxBuffers);
  return {driver, composition, depthMiss, unused};
}

bool FormatServes(const PIXELFORMATDESCRIPTOR& format) {
  constexpr DWORD kNeeded = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  constexpr DWORD kRefused = PFD_NEED_PALETTE | PFD_NEED_SYSTEM_PALETTE | PFD_STEREO;
  return (format.dwFlags & kNeeded) == kNeeded && (format.dwFlags & kRefused) == 0 &&
         format.iPixelType == PFD_TYPE_RGBA;
}

// Every format the device context offers, looked at one by one: ChoosePixelFormat may return
// Microsoft's generic format although the vendor's driver offers one that fits (GLFW enumerates
// for the same reason). 0 when none serves.
int BestListedFormat() {
  const int desktopBits = GetDeviceCaps(win32.dc, BITSPIXEL);
  const int count = DescribePixelFormat(win32.dc, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr);
  int best = 0;
  FormatRank bestRank{};
  for (int index = 1; index <= count; ++index) {
    PIXELFORMATDESCRIPTOR format{};
    if (DescribePixelFormat(win32.dc, index, sizeof format, &format) == 0 || !FormatServes(format))
      continue;
    const FormatRank rank = RankFormat(format, desktopBits);
    if (best == 0 || rank > bestRank) {
      best = index;
      bestRank = rank;
    }
  }
  return best;
}

// What ChoosePixelFormat proposes for the game's request, where the list gave nothing.
int ProposedFormat() {
  PIXELFORMATDESCRIPTOR wanted{};
  wanted.nSize = sizeof wanted;
  wanted.nVersion = 1;
  wanted.dwFlags =
      PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SUPPORT_COMPOSITION;
  wanted.iPixelType = PFD_TYPE_RGBA;
  // The desktop's own depth: the window never changes the display mode. Depth, stencil, alpha and
  // accumulation stay 0: the game needs none of them.
  wanted.cColorBits = static_cast<BYTE>(GetDeviceCaps(win32.dc, BITSPIXEL));
  wanted.iLayerType = PFD_MAIN_PLANE;
  return ChoosePixelFormat(win32.dc, &wanted);
}

bool SetGlPixelFormat(std::string& error) {
  // gdi32 lists the OpenGL driver's pixel formats only once opengl32 is in the process, and
  // opengl32 is delay-loaded: its first call would come only after the format is chosen. Loaded
  // here, from the system folder, as a static import loaded it before main.
  if (LoadSystemLibrary(L"opengl32.dll") == nullptr) {
    error = StepFailure("loading opengl32.dll");
    return false;
  }
  // Not every WGL and GDI call sets the last error when it fails; a stale one would name a wrong
  // cause.
  SetLastError(0);
  int format = BestListedFormat();
  if (format == 0) {
    SetLastError(0);  // the enumeration may leave an error of its own behind
    format = ProposedFormat();
  }
  if (format == 0) {
    error = StepFailure("finding an OpenGL pixel format");
    return false;
  }
  // SetPixelFormat takes the format's own description along with its number.
  PIXELFORMATDESCRIPTOR chosen{};
  DescribePixelFormat(win32.dc, format, sizeof chosen, &chosen);
  SetLastError(0);
  if (!SetPixelFormat(win32.dc, format, &chosen)) {
    error = StepFailure("setting the OpenGL pixel format");
    return false;
  }
  return true;
}

bool MakeGlContext(std::string& error) {
  SetLastError(0);
  win32.context = wglCreateContext(win32.dc);
  if (win32.context == nullptr) {
    error = StepFailure("making the OpenGL context");
    return false;
  }
  SetLastError(0);
  if (!wglMakeCurrent(win32.dc, win32.context)) {
    error = StepFailure("making the OpenGL context current");
    return false;
  }
  return true;
}

// A WGL extension function of the current context, or null. Some drivers answer an unknown name
// with 1, 2, 3 or -1 instead of NULL.
template <typename Function>
Function WglFunction(const char* name) {
  const PROC proc = wglGetProcAddress(name);
  const auto raw = reinterpret_cast<INT_PTR>(proc);
  if (raw == 0 || raw == 1 || raw == 2 || raw == 3 || raw == -1) return nullptr;
  // Through void(*)(): the one function-pointer cast GCC and MSVC both accept without a warning.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

// Frames are paced by the sleeping timer, not by the display, so the swap must not wait for the
// vertical retrace. Only WGL_EXT_swap_control can say so; a driver that does not list it may still
// answer for wglSwapIntervalEXT with something else, so the list is asked first (through either
// of the two functions that give it). Without it the driver's own setting applies.
void TurnOffVsync() {
  using ExtensionsExt = const char*(WINAPI*)();
  using ExtensionsArb = const char*(WINAPI*)(HDC);
  using SwapInterval = BOOL(WINAPI*)(int);
  const char* extensions = nullptr;
  if (const auto ext = WglFunction<ExtensionsExt>("wglGetExtensionsStringEXT")) extensions = ext();
  if (extensions == nullptr) {
    if (const auto arb = WglFunction<ExtensionsArb>("wglGetExtensionsStringARB"))
      extensions = arb(win32.dc);
  }
  if (extensions == nullptr || !ListsExtension(extensions, "WGL_EXT_swap_control")) return;
  if (const auto swapInterval = WglFunction<SwapInterval>("wglSwapIntervalEXT")) swapInterval(0);
}

void CloseGameWindow() {
  if (win32.context != nullptr) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(win32.context);
    win32.context = nullptr;
  }
  if (win32.dc != nullptr) {
    ReleaseDC(win32.window, win32.dc);
    win32.dc = nullptr;
  }
  if (win32.window != nullptr) {
    DestroyWindow(win32.window);
    win32.window = nullptr;
  }
  win32_full_screen::Forget();
  win32_taskbar::Release();
  win32.fitAfterMove = false;
  win32.dpiAnswer.reset();
  win32.frame = SIZE{};
  win32.scale = 1;
  if (win32.classRegistered) {
    UnregisterClassW(kClassName, win32.instance);
    win32.classRegistered = false;
  }
  // After the class: it refers to them until it is gone. Also when registering failed.
  for (HICON* icon : {&win32.icon, &win32.smallIcon, &win32.dpiSmallIcon}) {
    if (*icon != nullptr) DestroyIcon(*icon);
    *icon = nullptr;
  }
}

// --- Text for whoever started the program ------------------------------------------------------
// A window program has no console of its own. Its answers (--version, --help) and its error lines
// go to the stream it was handed where whoever started it redirected one (a pipe, a file, or Wine
// run from a shell); else to the console of the program that started it (cmd.exe, PowerShell),
// borrowed; else (double-clicked, or a shortcut with an argument) into a message box, since nothing
// else would show them.

bool WriteTo(HANDLE handle, const std::string& text) {
  DWORD written = 0;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A console shows UTF-16 correctly whatever its code page.
    const std::wstring wide = Widen(text.c_str());
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) !=
           0;
  }
  return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
         written == text.size();
}

// The stream `which` (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE) as handed over, or null when there is
// none.
HANDLE HandedStream(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
      GetFileType(handle) == FILE_TYPE_UNKNOWN)
    return nullptr;
  return handle;
}

// Writes to the console of the program that started this one; false when there is none (started
// from Explorer). cmd.exe does not wait for window programs, so the text may follow its next
// prompt.
bool WriteToParentConsole(const std::string& text) {
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (console != INVALID_HANDLE_VALUE) {
    WriteTo(console, text);
    CloseHandle(console);
  }
  FreeConsole();
  return true;
}

// Lines ended "\n" as Windows text ends them, "\r\n".
std::string WindowsLines(const std::string& text) {
  std::string lines;
  for (const char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return lines;
}

// Tells `text` (whole lines) where whoever started the program sees it, the stream `which` first, a
// message box with `icon` last. False with `failure` set when the stream handed over refused it.
bool Tell(DWORD which, const std::string& text, UINT icon, DWORD& failure) {
  const std::string lines = WindowsLines(text);
  if (const HANDLE handed = HandedStream(which)) {
    SetLastError(0);
    if (WriteTo(handed, lines)) return true;
    failure = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
    return false;
  }
  if (WriteToParentConsole(lines)) return true;
  std::string shown = text;
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  MessageBoxW(nullptr, Widen(shown.c_str()).c_str(), L"Orvanta", MB_OK | MB_SETFOREGROUND | icon);
  return true;
}

// A line of the game's for standard error where someone reads it: a stream handed to the game or
// the console it was started from. Started from Explorer nobody does, and a note (unlike an error)
// is not worth a message box that would hold the game up.
void WriteNote(const std::string& line) {
  const std::string lines = WindowsLines(platform::kErrorLineName + line + "\n");
  if (const HANDLE handed = HandedStream(STD_ERROR_HANDLE))
    WriteTo(handed, lines);
  else
    WriteToParentConsole(lines);
}

// Windows' files as the C runtime's: from here the runtime owns the handle, and closing the
// descriptor or the FILE closes it.
std::FILE* FileFromHandle(HANDLE handle, bool writing, std::string& why) {
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                         writing ? _O_WRONLY | _O_BINARY : _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    why = "the C runtime has no room for another open file";
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, writing ? "wb" : "rb");
  if (file == nullptr) {
    _close(descriptor);
    why = "the C runtime has no room for another open file";
  }
  return file;
}

}  // namespace

namespace platform {

std::vector<std::string> Arguments(int, char**) {
  // main's argv is in the ANSI code page, which cannot hold every file name; the command line
  // itself is UTF-16, split here as the C runtime would split it.
  std::vector<std::string> words;
  for (const std::wstring& word : CommandWords(GetCommandLineW())) words.push_back(Narrow(word));
  return words;
}

// The DLLs the exe imports delay-loaded (app/platform/win32/CMakeLists.txt): not in the import
// table the loader reads before main, but loaded by bare name at their first call, from wherever
// the DLL search looks.
constexpr const wchar_t* kDelayLoaded[] = {L"user32.dll", L"gdi32.dll", L"winmm.dll",
                                           L"opengl32.dll", L"imm32.dll"};

// What user32 loads by bare name itself, once it is in the process (imm32 as it starts, uxtheme
// for the first themed window). Outside the KnownDLLs, so where the search cannot be restricted,
// a copy beside the exe would be taken: they are loaded by full path before user32.
constexpr const wchar_t* kLoadedByUser32[] = {L"imm32.dll", L"uxtheme.dll"};

void Startup() {
  // First of all, before any DLL is loaded by name: only the system folder is searched. Where
  // Windows cannot be told so (Windows 7 without KB2533623), the DLLs user32 would load by name,
  // and then the delay-loaded ones, are loaded now by their full paths: a later load by bare name,
  // user32's or a first call's, finds the module loaded already.
  if (!SearchSystemFolderOnly()) {
    for (const wchar_t* name : kLoadedByUser32) LoadSystemLibrary(name);
    for (const wchar_t* name : kDelayLoaded) LoadSystemLibrary(name);
  }
  win32.instance = GetModuleHandleW(nullptr);
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  win32.counterFrequency = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
  win32.counterOrigin = CounterNow();
  MakeSleepTimer();
  // Without a high-resolution timer the sleep is Sleep, and Windows' default timer tick of about
  // 15.6 ms would turn every 16 ms sleep into 31 ms. Held for the whole run and given back in
  // Shutdown. (Windows 11 may ignore the request while the window is minimised or hidden; nothing
  // is seen then anyway. Wine sleeps on the host's fine-grained timers whatever is asked.)
  win32.timerPeriodHeld = timeBeginPeriod(1) == TIMERR_NOERROR;
}

bool OpenWindow(const WindowRequest& wanted, std::string& error) {
  if (win32.window != nullptr) {
    error = "cannot open the window: it is already open";
    return false;
  }
  win32.sources.Choose(wanted.keys);
  std::string lowered;
  if (RegisterWindowClass(error) && CreateGameWindow(wanted, error, lowered) &&
      SetGlPixelFormat(error) && MakeGlContext(error)) {
    TurnOffVsync();
    // Made hidden and shown only now, so a window whose GL context cannot be made never flashes up.
    ShowRestored();
    if (!lowered.empty()) WriteNote(lowered);
    if (wanted.fullScreen) win32_full_screen::Enter(win32.window, CoveredMonitor(win32.window));
    return true;
  }
  CloseGameWindow();
  return false;
}

int32_t WindowScale() {
  return whole_scale::Enlargement(win32.scale);
}

double ShownScale() {
  return win32.scale;
}

PixelSize DrawableSize() {
  RECT client{};
  if (win32.window == nullptr || !GetClientRect(win32.window, &client)) return {};
  return {client.right - client.left, client.bottom - client.top};
}

void PumpMessages(Keyboard& keyboard) {
  win32.keyboard = &keyboard;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // TranslateMessage makes the WM_SYSCHAR that lets Alt+Space open the window menu.
    TranslateMessage(&message);
    // Dragging the window or opening its menu runs a modal loop inside DispatchMessage; the game
    // stands still until it returns, as any single-threaded Windows program does.
    DispatchMessageW(&message);
  }
  win32.keyboard = nullptr;
  // Windows loses key-ups in known places (see SystemHasKeyDown); whatever it has up is let go.
  ReleaseKeysTheSystemHasUp(win32.sources, keyboard, SystemHasKeyDown);
  // Controllers once a frame, at the frame's first keyboard query, and at the frame's pace where
  // no frame is shown (the verdict waits for Escape or Back); not while another program is in
  // front.
  if (win32.sources.active() && win32.padCadence.TakeDue(Milliseconds())) {
    xinput::ReadPads(win32.sources, keyboard, Milliseconds());
  }
}

bool SwapBuffers(std::string& error) {
  win32.padCadence.FrameShown();
  SetLastError(0);
  if (::SwapBuffers(win32.dc)) return true;
  // A minimised window has nothing to show, and some drivers say so by refusing the swap.
  if (IsIconic(win32.window)) return true;
  error = Failure("cannot show the frame");
  return false;
}

uint32_t Milliseconds() {
  // 32 bits wrap after 49.7 days; the frame schedule works on differences, which survive that.
  return static_cast<uint32_t>(ElapsedMs());
}

void SleepUntil(uint32_t tick) {
  const uint64_t deadlineMs = DeadlineMs(ElapsedMs(), tick);
  if (deadlineMs != 0) SleepUntilCounter(win32.counterOrigin + MsToCounter(deadlineMs));
}

void Shutdown() {
  CloseGameWindow();
  xinput::Unload();
  win32.sources = InputSources{};
  win32.padCadence = PadCadence{};
  SetThreadExecutionState(ES_CONTINUOUS);  // the display may sleep again
  if (win32.sleepTimer != nullptr) {
    CloseHandle(win32.sleepTimer);
    win32.sleepTimer = nullptr;
  }
  if (win32.timerPeriodHeld) {
    timeEndPeriod(1);
    win32.timerPeriodHeld = false;
  }
}

std::FILE* CreateNewFile(const std::string& name, std::string& why) {
  // CREATE_NEW refuses whatever is there (a file, a device's name), as O_EXCL does.
  SetLastError(0);
  const HANDLE handle = CreateFileW(Widen(name.c_str()).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST : EIO;
    why = SystemReason(error);
    return nullptr;
  }
  return FileFromHandle(handle, true, why);
}

bool CutFile(std::FILE* file, int64_t size) {
  return _chsize_s(_fileno(file), size) == 0;
}

// An open file cannot be removed on Windows unless opened for it, and this one is not.
bool FileRemoved(std::FILE*) {
  return false;
}

void SetLastWords(std::function<void()> words) {
  win32.lastWords = std::move(words);
}

std::FILE* OpenFile(const std::string& name, const char* mode, std::string& why) {
  // fopen would take the name in the ANSI code page, which cannot hold every name; CreateFileW
  // takes UTF-16, and its failure keeps Windows' own error code, which _wfopen would fold into an
  // errno ("Permission denied" for a file another program holds open as for one the player may not
  // read). Shared for reading and writing as _wfopen shares. Not std::filesystem nor a file stream:
  // either would bring the C++ library's locales into the exe, three times its size.
  const bool writing = std::strcmp(mode, "wb") == 0;
  if (!writing && std::strcmp(mode, "rb") != 0) {
    why = std::string("no such mode: ") + mode;
    return nullptr;
  }
  SetLastError(0);
  const HANDLE handle =
      CreateFileW(Widen(name.c_str()).c_str(), writing ? GENERIC_WRITE : GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    why = SystemReason(GetLastError());
    return nullptr;
  }
  // A console, a pipe or a device named as a file would keep the reader waiting for ever.
  if (!writing && GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    why = "a FIFO or a device, not a file to read";
    return nullptr;
  }
  return FileFromHandle(handle, writing, why);
}

bool RemoveFile(const std::string& name) {
  return DeleteFileW(Widen(name.c_str()).c_str()) != 0;
}

void WriteErrorLine(const std::string& line) {
  DWORD failure = 0;  // a stream that refuses the line leaves nobody else to tell
  Tell(STD_ERROR_HANDLE, kErrorLineName + line + "\n", MB_ICONERROR, failure);
}

bool WriteOutput(const std::string& text, std::string& why) {
  DWORD failure = 0;
  if (Tell(STD_OUTPUT_HANDLE, text, MB_ICONINFORMATION, failure)) return true;
  why = SystemReason(failure);
  return false;
}

void SetCaption(const std::string& caption) {
  if (win32.window) SetWindowTextW(win32.window, Widen(caption.c_str()).c_str());
}

// Nothing to watch: a Windows program's display does not go away under it.
void GameOver(int) {}

}  // namespace platform
