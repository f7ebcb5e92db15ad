// Translates the browser's physical key names (KeyboardEvent.code) into the Windows virtual-key
// codes the keyboard model uses. Pure lookup, free of browser headers so the tests can check it
// natively; knows nothing of key state, pages or events.
#pragma once
#include <cstdint>
#include <string_view>

// `code` is KeyboardEvent.code ("ArrowRight", "NumpadEnter", "KeyA", ...), `keyCode` the event's
// legacy keyCode. Returns the virtual-key code a Windows PC with the US layout reports for the
// same physical key; for a code the table does not know (an empty one from an on-screen keyboard,
// say) the keyCode when it lies in 1..255, which browsers derive from Windows' codes; else 0
// (never recorded by the keyboard model).
int32_t VirtualKeyFromCode(std::string_view code, int32_t keyCode);
