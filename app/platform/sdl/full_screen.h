// Full screen on SDL2: the desktop's own (SDL_WINDOW_FULLSCREEN_DESKTOP), a borderless window over
// the whole monitor the window is on, at the desktop's resolution; no video mode is changed. The
// window manager puts the window back where it was, at its size, when it ends. On an X server with
// no window manager (a kiosk, a bare X session) nobody would answer that request, so the window
// covers the screen by itself: borderless, at the display's corner and size, and back at F11;
// where it cannot, one line on standard error says why and the game plays on in its window.
#pragma once
#include <SDL.h>

namespace sdl_full_screen {

// Whether a press of `key` (not a repeat) toggles full screen: F11 does, whatever modifiers are
// held with it; no other key does.
bool Toggles(SDL_Scancode key);
// Switches `window` between its place on the desktop and full screen.
void Toggle(SDL_Window* window);
// Takes `window` to full screen, if it is not already, and waits a bounded while for the window
// to cover its monitor.
void Enter(SDL_Window* window);
// The window is gone: nothing is to be given back to it.
void Forget();

}  // namespace sdl_full_screen
