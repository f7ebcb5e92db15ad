// The browser's key names to virtual-key codes: the game's four keys (the keypad's Enter too), the
// runs of letters, digits and function keys at both ends, each side of the modifiers, and the
// keyCode taken only for names the table does not know.
#include <gtest/gtest.h>

#include "app/platform/web/vk_map.h"

namespace {

TEST(VkMapWeb, GivesTheWindowsCodeOfEachPhysicalKey) {
  struct Case {
    const char* code;
    int32_t keyCode;
    int32_t want;
  };
  const Case cases[] = {
      {"ArrowLeft", 37, 37},
      {"ArrowRight", 39, 39},
      {"Enter", 13, 13},
      {"NumpadEnter", 13, 13},
      {"Escape", 27, 27},
      // The name wins over a keyCode a layout changed (AZERTY's A key says 81, 'Q').
      {"KeyA", 81, 65},
      {"KeyZ", 0, 90},
      {"Digit0", 0, 48},
      {"Digit9", 0, 57},
      {"F1", 0, 112},
      {"F24", 0, 135},
      {"Numpad0", 0, 96},
      {"Numpad9", 0, 105},
      {"ShiftLeft", 16, 160},
      {"ShiftRight", 16, 161},
      {"ControlLeft", 17, 162},
      {"ControlRight", 17, 163},
      {"AltLeft", 18, 164},
      {"AltRight", 18, 165},
      {"IntlBackslash", 220, 226},
      {"ContextMenu", 93, 93},
      // Unknown names: the keyCode when it lies in 1..255, else nothing.
      {"", 229, 229},
      {"Unidentified", 300, 0},
      {"Unidentified", -1, 0},
      {"F25", 0, 0},
      {"F01", 0, 0},
      {"Keya", 65, 65},
      {"KeyAB", 0, 0},
      {"Digit10", 0, 0},
      {"Numpad", 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VirtualKeyFromCode(c.code, c.keyCode), c.want) << c.code << " " << c.keyCode;
}

}  // namespace
