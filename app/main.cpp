// The process's entry point on the desktop, Linux and Windows alike (the browser has its own, in
// app/platform/web/): the command line, then the platform's services, the window, the start-up
// pictures and objects, and frames until the game ends.
// The only failure met while playing is a runtime error of the layers below (no window, no GL
// context, no texture): its text on standard error and exit status -1.
#include <exception>
#include <memory>
#include <optional>

#include "app/command_line.h"
#include "app/game.h"
#include "app/platform/platform.h"
#include "app/window.h"
#include "draw/draw.h"
#include "orvanta_version.h"

namespace {

int Play(const PlayOptions& options) {
  Game game;  // bricks starts as an empty list, the tints at their fixed first state
  Window window;
  window.SetScale(options.scale);
  const std::unique_ptr<Canvas> canvas = OpenGame(game, window, CanvasKind::kLive);
  return RunGame(game, window, *canvas);
}

}  // namespace

// A Windows GUI program starts here too: MinGW's runtime calls main when there is one, and Visual
// Studio's linker is told to (app/platform/win32/CMakeLists.txt).
int main(int argc, char** argv) {
  // --version and --help answer before the platform starts, so they work with no display at all.
  const CommandLineOutcome command = AnswerCommandLine(platform::Arguments(argc, argv), ORVANTA_VERSION);
  if (command.status) return *command.status;
  platform::Startup();
  int status = 0;
  try {
    status = Play(command.options);
  } catch (const std::exception& error) {
    // RuntimeError from the layers below, or the C++ runtime's own (out of memory): unhandled by
    // the game, so its text goes to standard error and the status is -1.
    platform::WriteErrorLine(error.what());
    status = -1;
  }
  platform::Shutdown();
  return status;
}
