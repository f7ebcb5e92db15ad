// The reconciliation of the keyboard model with the system's key state. Knows no platform.
#include "app/platform/win32/key_reconcile.h"

void ReleaseKeysTheSystemHasUp(InputSources& sources, Keyboard& keyboard,
                               const std::function<bool(int32_t key)>& systemHasDown) {
  const KeySet held = sources.keyboardKeys();  // a copy: KeyUp changes the sources' own
  for (int32_t key = 1; key < Keyboard::kCodes; ++key) {
    if (held[key] && !systemHasDown(key)) sources.KeyUp(keyboard, key);
  }
}
