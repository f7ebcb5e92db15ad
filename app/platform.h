// The seam to the operating system. Each platform file (platform_sdl.cpp, platform_win32.cpp, and the
// replay tool's virtual platform) implements exactly these functions, and the build links one of them.
// No rule of play lives behind this seam: only the window with its GL context, messages, clock and sleep.
#pragma once
#include <cstdint>
#include <string>

class Keyboard;

namespace platform {

struct WindowRequest {
  const char* caption;  // taken when the window is made
  int32_t width;        // client area, pixels
  int32_t height;
  int32_t left;         // screen position of the client area's top-left corner
  int32_t top;
};

// Process-wide services the game holds for the whole run (a 1 ms timer resolution where the OS
// needs asking). Called once, first of all.
void Startup();

// Makes the window described by `wanted`, shows it, and makes a double-buffered RGBA OpenGL context
// for it current on this thread with swap interval 0 where the driver allows. On failure returns
// false and sets `error` to one line naming what failed; nothing is left open then.
bool OpenWindow(const WindowRequest& wanted, std::string& error);

// Processes every message waiting in the queue; key and activation messages go to `keyboard`.
// Close requests are ignored, repaint requests only acknowledged.
void PumpMessages(Keyboard& keyboard);

// Shows the back buffer. Processes no messages.
void SwapBuffers();

// The millisecond clock (it may wrap) and a sleep on it; a sleep of 0 or less returns at once.
uint32_t Milliseconds();
void Sleep(int32_t ms);

// Releases the GL context, destroys the window and gives back what Startup took. Safe to call
// when no window is open and more than once.
void Shutdown();

// Writes one line to the standard error stream where a user can see it (a Windows GUI program
// first attaches to its parent's console).
void WriteErrorLine(const std::string& line);

}  // namespace platform

// The game proper, called by the platform file's own entry point (main, or WinMain on Windows);
// returns the process's exit status.
int OrvantaMain();
