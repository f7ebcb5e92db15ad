// Wayland beyond what SDL does, for the SDL platform: whether a compositor can hold the game's
// window at all, the room its decorations take, and the connection watched, so a compositor that
// goes away ends the game in one line as a lost X display does. libwayland-client is reached
// through the copy SDL loads itself, so the game does not link it. Does nothing where the window is
// not a Wayland window: every query answers as if no compositor were there.
#pragma once
#include <SDL.h>

#include <functional>
#include <string>

#include "app/window_scale.h"

namespace wayland {

// Whether the compositor WAYLAND_DISPLAY names answers and offers what the window needs (a
// compositor, xdg-shell, a seat), asked over a connection of its own that is closed again. Empty
// when it does; else why not, in a few words. SDL 2.26 takes a compositor without a seat for a
// usable one and then crashes inside SDL_Init.
std::string WhyUnusable();

// Takes effect only when the window is a Wayland window.
void Attach(SDL_Window* window);
void Detach();
bool Attached();

// The room, in the compositor's logical units, that the frame it or the client draws round the
// window takes: SDL 2.26 reports no insets on Wayland, so a typical title bar and border are
// assumed (sway's and libdecor's are both under it).
FrameInsets AssumedFrame();

// Ends the process when the connection to the compositor has broken: once the game is over
// (GameOver) at once with its status and no line, else after the last words with one line and 255.
void EndIfLost();

// The game has ended and the process is to end with `status` (platform::GameOver).
void GameOver(int status);
// Run before the process ends because the compositor went away (platform::SetLastWords).
void SetLastWords(std::function<void()> words);

}  // namespace wayland
