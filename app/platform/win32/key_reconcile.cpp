// The reconciliation of the keyboard model with the system's key state. Knows no platform.
#include "app/platform/win32/key_reconcile.h"

void ReleaseKeysTheSystemHasUp(InputSources& sources, Keyboard& keyboard,
                               const std::function<bool(int32_t code)>& systemHasDown) {
  for (int32_t code = 1; code < Keyboard::kCodes; ++code) {
    if (keyboard.Held(code) && !systemHasDown(code)) sources.KeyUp(keyboard, code);
  }
}
