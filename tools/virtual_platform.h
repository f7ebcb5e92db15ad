// The third platform: no window and no real time. Keys come from a script keyed by frame and by
// keyboard query, the clock moves only when the game sleeps, and drawing either goes nowhere or
// into an offscreen OpenGL context (EGL, headless). Used by the replay tool and the tests.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/key_script.h"

namespace virtual_platform {

struct Settings {
  bool offscreenGl = false;  // make a real GL context at OpenWindow
  int32_t scale = 1;         // the window's scale: the offscreen drawable is the request times it
  std::string failOpen;      // non-empty: OpenWindow fails with this text
  int32_t failSwapsFrom = 0;  // above 0: that swap and every later one is refused...
  std::string failSwap;       // ...with this text
  std::vector<KeyEvent> events;
  std::function<void(int32_t frame)> onSwap;  // called at each buffer swap of a frame (frame 0: start-up)
};

// Replaces the platform's settings and state; call before platform::OpenWindow.
void Reset(Settings settings);
// The frame loop is about to run pass `frame`.
void BeginFrame(int32_t frame);
uint32_t Clock();
int32_t SwapCount();

}  // namespace virtual_platform
