// The taskbar told when the game's window covers its monitor (ITaskbarList2::MarkFullscreenWindow),
// so that while the window is active the taskbar goes below it rather than over its bottom rows.
// COM and the taskbar's object are found at run time, ole32 from the system folder; where either
// is missing the full screen is as good, only the taskbar may show over it.
#pragma once
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace win32_taskbar {

// Marks `window` full screen for the taskbar, or not any more.
void MarkFullScreen(HWND window, bool full);
// Lets the taskbar's object and COM go.
void Release();

}  // namespace win32_taskbar
