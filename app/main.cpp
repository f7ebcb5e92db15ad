// The entry point: the platform's services, the window, the start-up pictures and objects, then
// frames until the game ends. The only failure met here is a runtime error of the layers below
// (no window, no GL context, no texture): its text on standard error and exit status -1.
#include <cstdlib>

#include "app/game.h"
#include "app/platform.h"
#include "app/window.h"
#include "draw/draw.h"
#include "draw/runtime_error.h"

namespace {

int Play() {
  Game game;  // bricks starts as an empty list, the tints at their fixed first state
  Window window;
  window.SetCaption(kCaption);
  window.OpenWindow(kScreenWidth, kScreenHeight, kFrameRate);
  Canvas canvas(true, kScreenWidth, kScreenHeight);
  window.ShowBlack(canvas);
  MakeWorld(game, canvas);
  return RunGame(game, window, canvas);
}

}  // namespace

int OrvantaMain() {
  platform::Startup();
  int status = 0;
  try {
    status = Play();
  } catch (const RuntimeError& error) {
    platform::WriteErrorLine(error.what());
    status = -1;
  }
  platform::Shutdown();
  return status;
}
