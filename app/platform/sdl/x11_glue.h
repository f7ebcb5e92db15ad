// X11 beyond what SDL does, for the SDL platform: the frame hints, the activation and the server's
// own key repeats taken from the raw X events (XInput 2's raw key presses among them), a window
// black from the moment it is mapped, the desktop's scale (Xft.dpi), and X error handlers that make
// every X failure one line of the game's own. libX11 and libXi are reached through the copies SDL
// loads itself, so the game links neither.
// Does nothing where SDL was built without X11, or where the window is not on an X server (on
// Wayland, say): then every query answers as if no X server were there.
#pragma once
#include <SDL.h>
#include <SDL_syswm.h>

#include <time.h>

#include <functional>
#include <optional>
#include <string>

class InputSources;
class Keyboard;

namespace x11 {

// Xlib's own handlers print several lines and exit with status 1, in the middle of an SDL call.
// The game's handlers make every X failure one line of its own instead: while the window opens
// or closes an error is kept and named in the failure line of the step that met it; while the
// game plays it ends the game. A lost connection ends it too: Xlib cannot go on after one, so
// that handler never returns. The handlers go in before SDL starts, because SDL chains the error
// handler it installs to the one it finds and puts that one back when it quits.
void InstallErrorHandlers();
// While the window opens or closes, X errors are kept for TakeError; while the game plays, the
// first one ends it with one line and status 255.
enum class Errors { kKept, kEndTheGame };
void TreatErrors(Errors errors);
// The first X error kept since the last call, once the server has answered every request so far
// (errors arrive after the request that caused them); empty when there was none.
std::string TakeError();

// The game has ended and the process is to end with `status` (platform::GameOver): from now on X
// errors end nothing, and a lost connection ends the process at once with that status, quietly.
void GameOver(int status);

// Run before the process ends because the display was lost (platform::SetLastWords).
void SetLastWords(std::function<void()> words);
// Sleeps until `deadline` on CLOCK_MONOTONIC watching the connection, when the game is over and the
// window is on an X server: the server going away meanwhile ends the process at once (GameOver).
// False when it did not sleep to the deadline, and the caller's own sleep is to serve.
bool SleepWatchingDisplay(const timespec& deadline);

// Takes effect only when the window lives on an X server.
void Attach(SDL_Window* window);
void Detach();
// The caption as _NET_WM_NAME in UTF-8, what window managers show: SDL sets it only when the
// locale's character type is UTF-8, and the game keeps the "C" locale (its numbers, its lines), so
// without this "Orvanta — watching" would show as WM_NAME's bytes read as Latin-1, "Orvanta â".
void SetCaption(const std::string& caption);
// Whether a frame will be put around the window: only when a window manager runs on X.
bool ExpectsFrame();
// Whether the window is on an X server with no window manager: nobody there makes a window full
// screen, yet SDL would report it at the monitor's size.
bool Unmanaged();
// The desktop's scale on X: Xft.dpi / 96 from the server's resource database, 1 where it is not
// set. Nothing where the window is not on an X server.
std::optional<double> DesktopScale();
// After the first swap the window is SDL's again: with no background, an uncovered part keeps
// the last frame's pixels until the next frame rather than flashing black.
void AfterSwap();

// Whether the activation is followed in the raw X events (see See) rather than in SDL's focus
// events.
bool FollowsActivation();
// Called with every raw X event, before the SDL events that SDL makes of it; the activation goes
// to `keyboard` through `sources`, which let go of every holder's keys with it.
void See(const SDL_SysWMmsg& message, InputSources& sources, Keyboard& keyboard);
// Whether the SDL key-down now being handled repeats a key held since before activation.
bool RepeatPending();

}  // namespace x11
