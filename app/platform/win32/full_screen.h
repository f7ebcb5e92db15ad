// Full screen on Windows: the game's window made a borderless popup over the whole of a monitor
// (the rectangle the platform names: the monitor the window is on, as the displays are now), the
// taskbar told to go below it, and back: its own style, and its place and size as they were before.
#pragma once
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace win32_full_screen {

// Whether a key message toggles full screen: F11 going down, not a repeat (the key was up before),
// Alt held or not (WM_SYSKEYDOWN then). No other key does.
bool Toggles(UINT message, WPARAM virtualKey, LPARAM lParam);
// Takes `window` to full screen over `monitor`; if it is full screen already, fits it to `monitor`
// again (its resolution changed, or it is another one now that the window's is gone).
void Enter(HWND window, const RECT& monitor);
// Gives the window its frame, place and size back, if it is full screen.
void Leave(HWND window);
// Whether the window covers its monitor now: the fixed size of the window is not to be held then.
bool Active();
// The window is gone: nothing is to be given back to it.
void Forget();

}  // namespace win32_full_screen
