// A key script's events handed over at their turn: one array in order, walked with a cursor.
#include "app/input/scripted_keys.h"

#include <algorithm>

namespace {

// Whether `a` waits for an earlier keyboard query than `b`.
bool EarlierTurn(const KeyEvent& a, const KeyEvent& b) {
  return a.frame != b.frame ? a.frame < b.frame : a.query < b.query;
}

}  // namespace

void Deliver(const KeyEvent& event, Keyboard& keyboard) {
  switch (event.kind) {
    case EventKind::kDown: keyboard.KeyDown(event.code); break;
    case EventKind::kRepeat: keyboard.KeyRepeat(event.code); break;
    case EventKind::kUp: keyboard.KeyUp(event.code); break;
    case EventKind::kActivate: keyboard.Activate(); break;
    case EventKind::kDeactivate: keyboard.Deactivate(); break;
  }
}

ScriptedKeys::ScriptedKeys(std::vector<KeyEvent> events) : events_(std::move(events)) {
  // Held once: a long script costs its events and no more. A script written in order (the usual
  // case) is left as it is, without the stable sort's buffer.
  if (!std::is_sorted(events_.begin(), events_.end(), EarlierTurn))
    std::stable_sort(events_.begin(), events_.end(), EarlierTurn);
}

void ScriptedKeys::DeliverUpTo(int32_t frame, int32_t query, Keyboard& keyboard) {
  const KeyEvent now{frame, query};
  while (next_ < events_.size() && EarlierTurn(events_[next_], now)) next_ += 1;
  for (; next_ < events_.size() && !EarlierTurn(now, events_[next_]); next_ += 1)
    Deliver(events_[next_], keyboard);
}

int32_t ScriptedKeys::lastFrame() const {
  return events_.empty() ? 0 : events_.back().frame;
}
