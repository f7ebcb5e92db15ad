// The controllers SDL has open and their readings: see pads.h. One state struct at file scope,
// as each platform file has; it belongs to the single thread that runs the game.
#include "app/platform/sdl/pads.h"

#include <algorithm>
#include <vector>

#include "app/input/input_sources.h"
#include "app/input/pad_keys.h"

namespace {

struct Pad {
  SDL_GameController* controller;
  SDL_JoystickID id;  // SDL's instance id: the device's id among the key holders as well
  PadKeys keys;
};

struct PadsState {
  bool started = false;
  std::vector<Pad> pads;
};

PadsState controllers;

void Open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;  // gone again already, or not a controller after all
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // SDL reports the controllers present at start once more if they were opened meanwhile.
  const bool known = std::any_of(controllers.pads.begin(), controllers.pads.end(),
                                 [id](const Pad& p) { return p.id == id; });
  if (known) {
    SDL_GameControllerClose(controller);  // SDL counts the opens; the first one stays
    return;
  }
  controllers.pads.push_back(Pad{controller, id, PadKeys{}});
}

void Close(SDL_JoystickID id, InputSources& sources, Keyboard& keyboard) {
  auto gone = std::find_if(controllers.pads.begin(), controllers.pads.end(),
                           [id](const Pad& p) { return p.id == id; });
  if (gone == controllers.pads.end()) return;
  SDL_GameControllerClose(gone->controller);
  controllers.pads.erase(gone);
  sources.Unplug(keyboard, id);
}

PadReading ReadingOf(SDL_GameController* c) {
  PadReading r;
  r.south = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A) != 0;
  r.start = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_START) != 0;
  r.back = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_BACK) != 0;
  r.left = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
  r.right = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
  r.stickX = StickTravel(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
  return r;
}

}  // namespace

namespace sdl_pads {

void Start() {
  if (controllers.started) return;
  controllers.started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void Stop() {
  for (Pad& pad : controllers.pads) SDL_GameControllerClose(pad.controller);
  controllers.pads.clear();
  if (controllers.started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  controllers.started = false;
}

void See(const SDL_Event& event, InputSources& sources, Keyboard& keyboard) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) Open(event.cdevice.which);
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) Close(event.cdevice.which, sources, keyboard);
}

void Read(InputSources& sources, Keyboard& keyboard) {
  // SDL's copy of each controller's state, brought up to date by the event pump that has just run:
  // no device is asked here.
  if (!sources.active()) return;
  for (Pad& pad : controllers.pads)
    sources.Report(keyboard, pad.id, pad.keys.Keys(ReadingOf(pad.controller)));
}

}  // namespace sdl_pads
