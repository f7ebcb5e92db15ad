// Presses told from the server's own repeats: see key_repeats.h. No X library here.
#include "app/platform/sdl/key_repeats.h"

void KeyRepeats::FocusChanged(bool activation) {
  // A raw press before the focus changed was another window's (its KeyPress went there), so it
  // vouches for nothing here: a raw press always comes straight before its own KeyPress.
  pressedRaw_.reset();
  if (activation)
    heldAtActivation_.reset();  // after FocusIn, the KeymapNotify that follows fills it
}

void KeyRepeats::Keymap(const char* keys) {
  for (int32_t code = 0; code < kCodes; ++code)
    heldAtActivation_[code] = (keys[code / 8] >> (code % 8)) & 1;
}

void KeyRepeats::RawPress(int32_t code) {
  if (Valid(code)) pressedRaw_[code] = true;
}

bool KeyRepeats::Press(int32_t code) {
  if (!Valid(code)) return false;
  const bool pressed = rawPresses_ ? pressedRaw_[code] : !heldAtActivation_[code];
  pressedRaw_[code] = false;
  return !pressed;
}

void KeyRepeats::Release(int32_t code) {
  if (Valid(code)) heldAtActivation_[code] = false;
}
