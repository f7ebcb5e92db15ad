// A whole game on the virtual platform: the game's own start-up, then one frame per Step, with
// keys from a script and a clock that only moves when the game sleeps. The replay tool and the
// scenario tests both drive the game through it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/game.h"
#include "app/window.h"
#include "draw/draw.h"
#include "app/platform/virtual/controls.h"

class HeadlessGame {
 public:
  // kLive: draw on real OpenGL into an offscreen buffer; kDark: nothing is drawn. The game's keys
  // come from `events`, or, when `onPump` is given, from the virtual player it stands for, in
  // place of the system's key events. `scale`: the window's, which makes the offscreen buffer that
  // many times larger and every frame shown enlarged into it. `speed`: the game's, in percent of
  // its frame rate, which spaces the frames on the virtual clock. Throws RuntimeError when the
  // offscreen context cannot be made.
  explicit HeadlessGame(std::vector<KeyEvent> events, CanvasKind kind = CanvasKind::kDark,
                        std::function<void(int32_t frame)> onSwap = {},
                        std::function<void(Keyboard& keyboard)> onPump = {}, double scale = 1.0,
                        int32_t speed = 100);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Runs the next pass of the frame loop; after the last ball it also makes the final wait.
  FrameEnd Step();
  // Steps until the game ends or `frames` have run in all; returns how the last frame ended.
  FrameEnd Run(int32_t frames);

  int32_t frame() const { return window.frame(); }
  Game game;
  Window window;
  std::unique_ptr<Canvas> canvas;
};
