// One keyboard event at the turn the game took it in: the frame and the keyboard query before
// which it came. The window records these and the recordings keep and replay them, so the type
// lives here, below both, and neither has to include the other.
#pragma once
#include <cstdint>

#include "app/keyboard.h"

struct KeyEvent {
  int32_t frame = 1;  // the pass of the frame loop, from 1
  int32_t query = 1;  // waiting before the frame's 1st..4th keyboard query
  EventKind kind = EventKind::kDown;
  int32_t code = 0;
};
