// The third platform: no window and no real time. Keys come from a script keyed by frame and by
// keyboard query, the clock moves only when the game sleeps, and drawing either goes nowhere or
// into an offscreen OpenGL context (EGL, headless). Used by the replay tool and the tests.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/keyboard.h"

namespace virtual_platform {

enum class EventKind { kDown, kUp, kRepeat, kActivate, kDeactivate };

struct KeyEvent {
  int32_t frame = 1;  // the pass of the frame loop, from 1
  int32_t query = 1;  // waiting before the frame's 1st..4th keyboard query
  EventKind kind = EventKind::kDown;
  int32_t code = 0;
};

struct Settings {
  bool offscreenGl = false;  // make a real GL context at OpenWindow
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

// Applies one event to a keyboard as the real platforms do.
void Deliver(const KeyEvent& event, Keyboard& keyboard);

}  // namespace virtual_platform
