// The virtual platform: no window and no real time. It has no system of its own to send key events
// (a script's come through the window layer, and a virtual player may stand in for the system), the
// clock moves only when the game sleeps, and drawing either goes nowhere or into an offscreen
// OpenGL context (EGL, headless). Used by the replay tool and the tests.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Keyboard;

namespace virtual_platform {

struct Settings {
  bool offscreenGl = false;  // make a real GL context at OpenWindow
  double scale = 1.0;    // the window's scale: the offscreen drawable is the request shown at it
                         // (draw/shown_size.h)
  std::string failOpen;  // non-empty: OpenWindow fails with this text
  int32_t failSwapsFrom = 0;  // above 0: that swap and every later one is refused...
  std::string failSwap;       // ...with this text
  std::function<void(int32_t frame)>
      onSwap;  // called at each buffer swap of a frame (frame 0: start-up)
  // Called where a platform hands the system's messages to the keyboard model: the events of a
  // player standing in for the system go to `keyboard` there.
  std::function<void(Keyboard& keyboard)> onPump;
};

// Replaces the platform's settings and state; call before platform::OpenWindow.
void Reset(Settings settings);
// The frame loop is about to run pass `frame` (the frame onSwap is told of).
void BeginFrame(int32_t frame);
uint32_t Clock();
int32_t SwapCount();
// The window's caption, as OpenWindow made it or SetCaption changed it last.
const std::string& Caption();

}  // namespace virtual_platform
