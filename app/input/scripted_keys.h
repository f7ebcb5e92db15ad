// Keyboard events from a key script, handed to the keyboard model at the frame and the keyboard
// query each names, as a platform hands over the system's events. The virtual platform's only
// keys; the desktop's and the browser's when a recorded game is played back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/input/key_event.h"
#include "app/keyboard.h"

// Applies one event to a keyboard as the real platforms do.
void Deliver(const KeyEvent& event, Keyboard& keyboard);

class ScriptedKeys {
 public:
  ScriptedKeys() = default;
  // Events of the same frame and query keep their order in the script; the rest are put in order
  // of frame and query.
  explicit ScriptedKeys(std::vector<KeyEvent> events);

  // Hands `keyboard` every event waiting for query `query` of frame `frame` (or any earlier
  // turn not yet delivered). Events of a query that never came (the 4th of a frame that lost the
  // last ball) are passed over once a later turn comes.
  void DeliverUpTo(int32_t frame, int32_t query, Keyboard& keyboard);

  // The last frame that has an event; 0 for none.
  int32_t lastFrame() const;

 private:
  std::vector<KeyEvent> events_;
  size_t next_ = 0;  // events_[next_..] are still to come
};
