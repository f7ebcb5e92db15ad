// Full screen on Windows: see full_screen.h. One state struct at file scope, as the platform
// keeps its own; it belongs to the thread that made the window.
#include "app/platform/win32/full_screen.h"

#include "app/platform/win32/taskbar.h"

namespace win32_full_screen {

namespace {

// The frame's parts a popup has none of.
constexpr LONG_PTR kFrameStyles =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

struct FullScreenState {
  bool active = false;
  LONG_PTR style = 0;           // the window's own, to go back to
  WINDOWPLACEMENT placement{};  // where it was, at what size
};

FullScreenState full;

// Covers `monitor`, on top of the windows that are not topmost; the taskbar, which is, is told the
// window is full screen and goes below it while the window is active.
void Cover(HWND window, const RECT& monitor) {
  SetWindowPos(window, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
               monitor.bottom - monitor.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

}  // namespace

bool Toggles(UINT message, WPARAM virtualKey, LPARAM lParam) {
  const bool wasDown = (lParam & (1L << 30)) != 0;
  return (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && virtualKey == VK_F11 && !wasDown;
}

// The window procedure sees `full.active` set already while the size changes, so it holds the
// window to no size of its own.
void Enter(HWND window, const RECT& monitor) {
  if (full.active) {
    Cover(window, monitor);
    return;
  }
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(window, &placement)) return;
  full.style = GetWindowLongPtrW(window, GWL_STYLE);
  full.placement = placement;
  full.active = true;
  SetWindowLongPtrW(window, GWL_STYLE, (full.style & ~kFrameStyles) | WS_POPUP);
  Cover(window, monitor);
  win32_taskbar::MarkFullScreen(window, true);
}

// The frame back, then the place and size as they were: the fixed size holds again from here.
void Leave(HWND window) {
  if (!full.active) return;
  full.active = false;
  win32_taskbar::MarkFullScreen(window, false);
  SetWindowLongPtrW(window, GWL_STYLE, full.style);
  SetWindowPlacement(window, &full.placement);
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

bool Active() {
  return full.active;
}

void Forget() {
  full = FullScreenState{};
}

}  // namespace win32_full_screen
