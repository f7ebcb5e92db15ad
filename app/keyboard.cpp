// The keyboard model's rules: a press is a key going down that was up; repeats, lost key-ups and
// codes outside 1..255 change nothing. No platform code here.
#include "app/keyboard.h"

namespace {
bool Recorded(int32_t code) {
  return code >= 1 && code < Keyboard::kCodes;
}
bool Readable(int32_t code) {
  return code >= 0 && code < Keyboard::kCodes;
}
}  // namespace

void Keyboard::KeyDown(int32_t code) {
  Tell(EventKind::kDown, code);
  // A second down without an up between (a lost key-up) changes nothing.
  if (!Recorded(code) || held_[code]) return;
  held_[code] = true;
  ++presses_[code];
}

// A key held for a long time counts once.
void Keyboard::KeyRepeat(int32_t code) {
  Tell(EventKind::kRepeat, code);
}

void Keyboard::KeyUp(int32_t code) {
  Tell(EventKind::kUp, code);
  if (Recorded(code)) held_[code] = false;
}

void Keyboard::Activate() {
  Tell(EventKind::kActivate, 0);
  ReleaseAll();
}

void Keyboard::Deactivate() {
  Tell(EventKind::kDeactivate, 0);
  ReleaseAll();
}

void Keyboard::ReleaseAll() {
  releases_ += 1;
  for (int code = 0; code < kCodes; ++code) {
    held_[code] = false;
    presses_[code] = 0;
  }
}

bool Keyboard::Held(int32_t code) const {
  return Readable(code) && held_[code];
}

int32_t Keyboard::Presses(int32_t code) const {
  return Readable(code) ? presses_[code] : 0;
}

int32_t Keyboard::TakePresses(int32_t code) {
  if (!Readable(code)) return 0;
  const int32_t count = presses_[code];
  presses_[code] = 0;
  return count;
}
