// Game controllers on SDL2: opened as SDL finds them (present at start or plugged in later), closed
// as they go, and read into the merged key holders once per pump of the messages. SDL's built-in
// mappings name the buttons, and SDL_GAMECONTROLLERCONFIG, which SDL reads itself, adds to them.
#pragma once
#include <SDL.h>

class InputSources;
class Keyboard;

namespace sdl_pads {

// Starts SDL's game controller subsystem after the video one. Where it cannot start the game plays
// on with the keyboard alone, so that is no error.
void Start();
// Closes every controller; before SDL_Quit.
void Stop();
// An event of SDL's about a controller coming or going; every other event is left alone.
void See(const SDL_Event& event, InputSources& sources, Keyboard& keyboard);
// Reads every open controller into `sources`, unless the game is inactive.
void Read(InputSources& sources, Keyboard& keyboard);

}  // namespace sdl_pads
