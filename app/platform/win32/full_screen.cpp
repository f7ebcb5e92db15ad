// Full screen on Windows: see full_screen.h. One state struct at file scope, as the platform
// keeps its own; it belongs to the thread that made the window.
#include "app/platform/win32/full_screen.h"

namespace win32_full_screen {

namespace {

// The frame's parts a popup has none of.
constexpr LONG_PTR kFrameStyles = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

struct FullScreenState {
  bool active = false;
  LONG_PTR style = 0;          // the window's own, to go back to
  WINDOWPLACEMENT placement{};  // where it was, at what size
};

FullScreenState full;

// Swaps the window's frame for none and covers the monitor; the window procedure sees `full.active`
// set already while the size changes, so it holds the window to no size of its own.
void Cover(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(window, &placement) ||
      !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return;
  }
  full.style = GetWindowLongPtrW(window, GWL_STYLE);
  full.placement = placement;
  full.active = true;
  SetWindowLongPtrW(window, GWL_STYLE, (full.style & ~kFrameStyles) | WS_POPUP);
  const RECT& r = monitor.rcMonitor;
  SetWindowPos(window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

// The frame back, then the place and size as they were: the fixed size holds again from here.
void Uncover(HWND window) {
  full.active = false;
  SetWindowLongPtrW(window, GWL_STYLE, full.style);
  SetWindowPlacement(window, &full.placement);
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

}  // namespace

bool Toggles(UINT message, WPARAM virtualKey, LPARAM lParam) {
  const bool wasDown = (lParam & (1L << 30)) != 0;
  return (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && virtualKey == VK_F11 && !wasDown;
}

void Toggle(HWND window) {
  if (full.active)
    Uncover(window);
  else
    Cover(window);
}

void Enter(HWND window) {
  if (!full.active) Cover(window);
}

bool Active() { return full.active; }

void Forget() { full = FullScreenState{}; }

}  // namespace win32_full_screen
