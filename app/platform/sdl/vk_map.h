// Translates SDL's physical key numbers into the Windows virtual-key codes the keyboard model uses.
// Pure table lookup, free of SDL headers so the tests can check it without a display; knows
// nothing of key state, windows or events.
#pragma once
#include <cstdint>

// `scancode` is an SDL_Scancode value. SDL numbers its scancodes by the USB HID keyboard usage
// table and keeps those numbers fixed in its ABI, which is what lets this table name them as plain
// integers. Returns the virtual-key code a Windows PC with the US layout reports for the same
// physical key, or 0 for keys that have none (0 is never recorded by the keyboard model).
int32_t VirtualKeyFromScancode(int32_t scancode);
