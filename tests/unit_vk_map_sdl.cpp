// The SDL platform's scancode to virtual-key table, checked against the codes a Windows PC reports.
// Keyed on SDL's scancode numbers (USB HID usages) so the test needs no SDL and no display.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "app/platform/sdl/vk_map.h"

namespace {

struct Case {
  const char* key;
  int32_t scancode;
  int32_t virtualKey;
};

// The ends of every run and every key whose code does not follow from its neighbours.
const Case kCases[] = {
    {"A", 4, 65},
    {"M", 16, 77},
    {"Z", 29, 90},
    {"1", 30, 49},
    {"9", 38, 57},
    {"0", 39, 48},
    {"Enter", 40, 13},
    {"Escape", 41, 27},
    {"Backspace", 42, 8},
    {"Tab", 43, 9},
    {"Space", 44, 32},
    {"Caps Lock", 57, 20},
    {"F1", 58, 112},
    {"F12", 69, 123},
    {"F13", 104, 124},
    {"F24", 115, 135},
    {"Print Screen", 70, 44},
    {"Scroll Lock", 71, 145},
    {"Pause", 72, 19},
    {"Insert", 73, 45},
    {"Home", 74, 36},
    {"Page Up", 75, 33},
    {"Delete", 76, 46},
    {"End", 77, 35},
    {"Page Down", 78, 34},
    {"Right", 79, 39},
    {"Left", 80, 37},
    {"Down", 81, 40},
    {"Up", 82, 38},
    {"Num Lock", 83, 144},
    {"keypad /", 84, 111},
    {"keypad *", 85, 106},
    {"keypad -", 86, 109},
    {"keypad +", 87, 107},
    {"keypad Enter", 88, 13},
    {"keypad 1", 89, 97},
    {"keypad 9", 97, 105},
    {"keypad 0", 98, 96},
    {"keypad .", 99, 110},
    {"- _", 45, 189},
    {"= +", 46, 187},
    {"[ {", 47, 219},
    {"] }", 48, 221},
    {"\\ |", 49, 220},
    {"ISO # ~", 50, 220},
    {"; :", 51, 186},
    {"' \"", 52, 222},
    {"` ~", 53, 192},
    {", <", 54, 188},
    {". >", 55, 190},
    {"/ ?", 56, 191},
    {"ISO \\ |", 100, 226},
    {"Menu", 101, 93},
    {"Left Ctrl", 224, 162},
    {"Left Shift", 225, 160},
    {"Left Alt", 226, 164},
    {"Left Windows", 227, 91},
    {"Right Ctrl", 228, 163},
    {"Right Shift", 229, 161},
    {"Right Alt", 230, 165},
    {"Right Windows", 231, 92},
};

TEST(VkMapSdl, EachKeyGetsTheCodeWindowsReports) {
  for (const Case& c : kCases) {
    EXPECT_EQ(VirtualKeyFromScancode(c.scancode), c.virtualKey)
        << c.key << " (scancode " << c.scancode << ")";
  }
}

TEST(VkMapSdl, KeysWithoutACodeAndNumbersOutsideTheTableGiveZero) {
  // 0 is SDL's unknown key, 1..3 are keyboard error reports, 130..132 are the locking keys SDL
  // never sends, 511 is the last slot; -1 and 512 lie outside SDL's range.
  for (int32_t scancode : {0, 1, 2, 3, 130, 131, 132, 511, -1, 512, 100000}) {
    EXPECT_EQ(VirtualKeyFromScancode(scancode), 0) << "scancode " << scancode;
  }
}

TEST(VkMapSdl, EveryCodeFitsTheKeyboardModel) {
  for (int32_t scancode = 0; scancode < 512; ++scancode) {
    const int32_t code = VirtualKeyFromScancode(scancode);
    EXPECT_TRUE(code >= 0 && code <= 255) << "scancode " << scancode << " gives " << code;
  }
}

TEST(VkMapSdl, TheKeysOfA105KeyKeyboardAreToldApartButEnterAndTheIsoHash) {
  // Every key of a full-size ISO PC keyboard. Two pairs share a code on Windows as well: Enter
  // and keypad Enter, and ISO # ~ with \ | (one scan code, present on different layouts).
  std::vector<int32_t> scancodes;
  for (int32_t s = 4; s <= 101; ++s) scancodes.push_back(s);    // letters up to Menu
  for (int32_t s = 224; s <= 231; ++s) scancodes.push_back(s);  // modifiers
  const std::set<std::set<int32_t>> sharing = {{40, 88}, {49, 50}};

  std::map<int32_t, std::set<int32_t>> byCode;
  for (int32_t s : scancodes) {
    const int32_t code = VirtualKeyFromScancode(s);
    EXPECT_NE(code, 0) << "scancode " << s << " has no code";
    byCode[code].insert(s);
  }
  for (const auto& [code, keys] : byCode) {
    if (keys.size() > 1) {
      EXPECT_TRUE(sharing.count(keys))
          << "code " << code << " is shared by " << keys.size() << " keys";
    }
  }
}

}  // namespace
