// The entry point: the platform's services, the window, the start-up pictures and objects, then
// frames until the game ends. The only failure met here is a runtime error of the layers below
// (no window, no GL context, no texture): its text on standard error and exit status -1.
#include <exception>
#include <memory>

#include "app/game.h"
#include "app/platform.h"
#include "app/window.h"
#include "draw/draw.h"

namespace {

int Play() {
  Game game;  // bricks starts as an empty list, the tints at their fixed first state
  Window window;
  const std::unique_ptr<Canvas> canvas = StartUp(game, window, true);
  return RunGame(game, window, *canvas);
}

}  // namespace

int OrvantaMain() {
  platform::Startup();
  int status = 0;
  try {
    status = Play();
  } catch (const std::exception& error) {
    // RuntimeError from the layers below, or the C++ runtime's own (out of memory): unhandled by
    // the game, so its text goes to standard error and the status is -1.
    platform::WriteErrorLine(error.what());
    status = -1;
  }
  platform::Shutdown();
  return status;
}
