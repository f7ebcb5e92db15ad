// A game on the virtual platform, started and stepped through the game's own functions, so the
// replay tool and the tests run exactly what the player runs.
#include "tools/replay.h"

#include "app/platform/platform.h"

Replay::Replay(std::vector<KeyEvent> events, CanvasKind kind,
               std::function<void(int32_t frame)> onSwap, int32_t scale) {
  virtual_platform::Settings settings;
  settings.offscreenGl = kind == CanvasKind::kLive;
  settings.scale = scale;
  settings.events = std::move(events);
  settings.onSwap = std::move(onSwap);
  virtual_platform::Reset(std::move(settings));
  platform::Startup();
  canvas = OpenGame(game, window, kind);
}

Replay::~Replay() {
  // The canvas's textures belong to the GL context, which goes with the platform.
  canvas.reset();
  platform::Shutdown();
}

FrameEnd Replay::Step() {
  frame_ += 1;
  virtual_platform::BeginFrame(frame_);
  return PlayFrame(game, window, *canvas);
}

FrameEnd Replay::Run(int32_t frames) {
  FrameEnd end = FrameEnd::kGoOn;
  while (end == FrameEnd::kGoOn && frame_ < frames) end = Step();
  return end;
}
