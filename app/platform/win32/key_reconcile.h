// Lost key-ups: the keyboard model made to agree with the system's own key state after the
// messages. Pure: the platform passes in how the system answers for one key; no OS call here.
#pragma once
#include <cstdint>
#include <functional>

#include "app/input/input_sources.h"
#include "app/keyboard.h"

// Lets go, as the keyboard's key-up through `sources`, every key the keyboard holds there (by the
// keyboard's own codes, as the key choice reads them) for which `systemHasDown(key)` is false, so a
// key whose key-up went to another window or was never sent stops being held; a key of the model's
// that another key or a controller holds too stays held for it. Asks only about held keys;
// presses and press counts are left as they are, and no key is ever pressed by it.
void ReleaseKeysTheSystemHasUp(InputSources& sources, Keyboard& keyboard,
                               const std::function<bool(int32_t key)>& systemHasDown);
