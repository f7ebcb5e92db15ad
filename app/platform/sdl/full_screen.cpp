// Full screen on SDL2: see full_screen.h.
#include "app/platform/sdl/full_screen.h"

#include <algorithm>

#include "app/platform/sdl/x11_glue.h"

namespace sdl_full_screen {

namespace {

bool IsFullScreen(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Where nobody would cover the monitor with the window (a bare X server), it stays a window: SDL
// would otherwise report the monitor's size for a drawable that kept the window's.
bool MayCover() { return !x11::Unmanaged(); }

}  // namespace

bool Toggles(SDL_Scancode key) { return key == SDL_SCANCODE_F11; }

// Where the system refuses, the window stays as it is and the game plays on; the next F11 tries
// again.
void Toggle(SDL_Window* window) {
  if (IsFullScreen(window))
    SDL_SetWindowFullscreen(window, 0);
  else if (MayCover())
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The window manager resizes the window a moment later; the wait for it (bounded, as for the
// frame's insets) lets the first frames be drawn for the full screen's drawable already.
void Enter(SDL_Window* window) {
  constexpr Uint32 kResizeWaitMs = 1000;
  if (IsFullScreen(window) || !MayCover() || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
  SDL_Rect monitor{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &monitor) != 0) return;
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    SDL_PumpEvents();  // only reads the system's queue into SDL's; no event is taken from the game
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if ((width == monitor.w && height == monitor.h) || SDL_GetTicks() - start >= kResizeWaitMs) return;
    SDL_Delay(5);
  }
}

}  // namespace sdl_full_screen
