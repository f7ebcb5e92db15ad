// A game on the virtual platform, started and stepped through the game's own functions, so the
// replay tool and the tests run exactly what the player runs: the script's keys reach the game
// through the window layer, as a recording's do in the real window.
#include "tools/headless_game.h"

#include "app/platform/platform.h"

HeadlessGame::HeadlessGame(std::vector<KeyEvent> events, CanvasKind kind,
                           std::function<void(int32_t frame)> onSwap,
                           std::function<void(Keyboard& keyboard)> onPump, double scale,
                           int32_t speed) {
  // The events move into the cursor: held once, however long the script.
  if (!onPump) window.PlayKeys(ScriptedKeys(std::move(events)));
  virtual_platform::Settings settings;
  settings.offscreenGl = kind == CanvasKind::kLive;
  settings.scale = scale;
  settings.onSwap = std::move(onSwap);
  settings.onPump = std::move(onPump);
  virtual_platform::Reset(std::move(settings));
  window.SetSpeed(speed);
  platform::Startup();
  canvas = OpenGame(game, window, kind);
}

HeadlessGame::~HeadlessGame() {
  // The canvas's textures belong to the GL context, which goes with the platform.
  canvas.reset();
  platform::Shutdown();
}

FrameEnd HeadlessGame::Step() {
  virtual_platform::BeginFrame(window.frame() + 1);
  return PlayFrame(game, window, *canvas);
}

FrameEnd HeadlessGame::Run(int32_t frames) {
  FrameEnd end = FrameEnd::kGoOn;
  while (end == FrameEnd::kGoOn && frame() < frames) end = Step();
  return end;
}
