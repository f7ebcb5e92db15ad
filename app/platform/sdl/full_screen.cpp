// Full screen on SDL2: see full_screen.h. What the window was before it covered the screen by
// itself is kept in one state struct at file scope, as the platform keeps its own.
#include "app/platform/sdl/full_screen.h"

#include <algorithm>
#include <string>

#include "app/platform/platform.h"
#include "app/platform/sdl/x11_glue.h"

namespace sdl_full_screen {

namespace {

// The window manager resizes the window a moment later, and a bare X server answers a resize with
// a configure event; both are waited for, as for the frame's insets.
constexpr Uint32 kResizeWaitMs = 1000;

// Where no window manager runs: the window's own place and size before it covered the screen.
struct ByHand {
  bool covering = false;
  SDL_Rect before{};
};

ByHand byHand;

bool IsFullScreen(SDL_Window* window) {
  return byHand.covering || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                                SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Waits, bounded, until the window is `size` wide and high; whether it is.
bool AwaitSize(SDL_Window* window, const SDL_Rect& size) {
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    SDL_PumpEvents();  // only reads the system's queue into SDL's; no event is taken from the game
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width == size.w && height == size.h) return true;
    if (SDL_GetTicks() - start >= kResizeWaitMs) return false;
    SDL_Delay(5);
  }
}

SDL_Rect DisplayOf(SDL_Window* window, bool& known) {
  SDL_Rect bounds{};
  known = SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) == 0;
  return bounds;
}

void PlaceAt(SDL_Window* window, const SDL_Rect& place) {
  SDL_SetWindowSize(window, place.w, place.h);
  SDL_SetWindowPosition(window, place.x, place.y);
}

// Nobody answers a request for full screen: the window takes the display's rectangle itself. The
// size hints that hold it to its own size go with SDL_SetWindowSize. Where the size does not come,
// the window goes back and one line says so.
void CoverByHand(SDL_Window* window) {
  bool known = false;
  const SDL_Rect screen = DisplayOf(window, known);
  if (!known) {
    platform::WriteErrorLine(std::string("cannot cover the screen: its size is not known (") +
                             SDL_GetError() + "); the game plays on in its window");
    return;
  }
  SDL_Rect before{};
  SDL_GetWindowPosition(window, &before.x, &before.y);
  SDL_GetWindowSize(window, &before.w, &before.h);
  SDL_SetWindowBordered(window, SDL_FALSE);
  PlaceAt(window, screen);
  if (AwaitSize(window, screen)) {
    byHand = ByHand{true, before};
    return;
  }
  PlaceAt(window, before);
  SDL_SetWindowBordered(window, SDL_TRUE);
  platform::WriteErrorLine("cannot cover the screen: the X server did not make the window " +
                           std::to_string(screen.w) + " x " + std::to_string(screen.h) +
                           "; the game plays on in its window");
}

void UncoverByHand(SDL_Window* window) {
  const SDL_Rect before = byHand.before;
  byHand = ByHand{};
  PlaceAt(window, before);
  SDL_SetWindowBordered(window, SDL_TRUE);
  AwaitSize(window, before);
}

// The desktop's full screen, where a window manager runs to grant it; false when SDL refused.
bool AskForFullScreen(SDL_Window* window) {
  return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

}  // namespace

bool Toggles(SDL_Scancode key) {
  return key == SDL_SCANCODE_F11;
}

// Where the system refuses, the window stays as it is and the game plays on; the next F11 tries
// again.
void Toggle(SDL_Window* window) {
  if (byHand.covering)
    UncoverByHand(window);
  else if (IsFullScreen(window))
    SDL_SetWindowFullscreen(window, 0);
  else if (x11::Unmanaged())
    CoverByHand(window);
  else
    AskForFullScreen(window);
}

// The wait lets the first frames be drawn for the full screen's drawable already.
void Enter(SDL_Window* window) {
  if (IsFullScreen(window)) return;
  if (x11::Unmanaged()) {
    CoverByHand(window);
    return;
  }
  if (!AskForFullScreen(window)) return;
  bool known = false;
  const SDL_Rect screen = DisplayOf(window, known);
  if (known) AwaitSize(window, screen);
}

void Forget() {
  byHand = ByHand{};
}

}  // namespace sdl_full_screen
