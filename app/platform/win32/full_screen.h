// Full screen on Windows: the game's window made a borderless popup over the whole of the monitor
// it is on (MonitorFromWindow's rectangle, taskbar included), and back: its own style, and its
// place and size as they were before.
#pragma once
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace win32_full_screen {

// Whether a key message toggles full screen: F11 going down, not a repeat (the key was up before),
// Alt held or not (WM_SYSKEYDOWN then). No other key does.
bool Toggles(UINT message, WPARAM virtualKey, LPARAM lParam);
// Switches `window` between its place on the desktop and full screen.
void Toggle(HWND window);
// Takes `window` to full screen, if it is not already.
void Enter(HWND window);
// Whether the window covers its monitor now: the fixed size of the window is not to be held then.
bool Active();
// The window is gone: nothing is to be given back to it.
void Forget();

}  // namespace win32_full_screen
