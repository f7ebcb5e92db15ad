// The keys whose code Windows gives by what the layout types on them (letters, digits, punctuation)
// named instead by their place on the keyboard, as SDL and the browser name every key: the code
// the US layout gives the key in that place. Pure table, free of Windows headers so the tests can
// check it anywhere; knows no key state.
#pragma once
#include <cstdint>

// `scanCode` is a key message's scan code (bits 16..23 of lParam), `extended` its bit 24. The US
// layout's virtual-key code of the key in that place, or 0 for a key whose code is the same on
// every layout (arrows, Enter, F-keys, the keypad, Space, the modifiers), which Windows' own
// code serves for.
int32_t UsKeyAt(uint32_t scanCode, bool extended);

// The scan code of the place the US layout's `key` is at, for asking the system about that key on
// the layout in use; 0 for a key UsKeyAt gives no place.
uint32_t PlaceOfUsKey(int32_t key);
