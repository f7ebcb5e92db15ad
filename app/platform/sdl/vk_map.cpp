// The scancode to virtual-key table for the SDL platform. A physical key keeps its code whatever
// the keyboard layout says it types: the game asks for keys by position (arrows, Enter, Escape),
// so the US layout's codes serve for every key. Holds no state.
#include "app/platform/sdl/vk_map.h"

#include <array>

namespace {

// SDL's scancodes run below 512 (SDL_NUM_SCANCODES).
constexpr int32_t kScancodes = 512;

struct Run {
  int32_t firstScancode;
  int32_t lastScancode;
  int32_t firstKey;  // virtual-key code of firstScancode; the run counts up in step
};

// Keys whose scancodes and virtual-key codes both count up in the same order.
constexpr Run kRuns[] = {
    {4, 29, 65},      // A..Z
    {30, 38, 49},     // 1..9 (0 comes after 9 among the scancodes, before 1 among the codes)
    {58, 69, 112},    // F1..F12
    {104, 115, 124},  // F13..F24
    {89, 97, 97},     // keypad 1..9; with Num Lock off Windows would say Home, Up, ... instead,
                   // but SDL does not tell us the Num Lock state per key and the game needs neither
};

struct Single {
  int32_t scancode;
  int32_t key;
};

constexpr Single kSingles[] = {
    {39, 48},    // 0
    {40, 13},    // Enter
    {41, 27},    // Escape
    {42, 8},     // Backspace
    {43, 9},     // Tab
    {44, 32},    // Space
    {45, 189},   // - _        VK_OEM_MINUS
    {46, 187},   // = +        VK_OEM_PLUS
    {47, 219},   // [ {        VK_OEM_4
    {48, 221},   // ] }        VK_OEM_6
    {49, 220},   // \ |        VK_OEM_5
    {50, 220},   // ISO # ~: the same PC/AT scan code as \ |, so Windows gives it the same code
    {51, 186},   // ; :        VK_OEM_1
    {52, 222},   // ' "        VK_OEM_7
    {53, 192},   // ` ~        VK_OEM_3
    {54, 188},   // , <        VK_OEM_COMMA
    {55, 190},   // . >        VK_OEM_PERIOD
    {56, 191},   // / ?        VK_OEM_2
    {57, 20},    // Caps Lock
    {70, 44},    // Print Screen
    {71, 145},   // Scroll Lock
    {72, 19},    // Pause
    {73, 45},    // Insert
    {74, 36},    // Home
    {75, 33},    // Page Up
    {76, 46},    // Delete
    {77, 35},    // End
    {78, 34},    // Page Down
    {79, 39},    // Right
    {80, 37},    // Left
    {81, 40},    // Down
    {82, 38},    // Up
    {83, 144},   // Num Lock
    {84, 111},   // keypad /
    {85, 106},   // keypad *
    {86, 109},   // keypad -
    {87, 107},   // keypad +
    {88, 13},    // keypad Enter: Windows reports it as Enter, marked only as an extended key
    {98, 96},    // keypad 0
    {99, 110},   // keypad .
    {100, 226},  // ISO \ | left of Z   VK_OEM_102
    {101, 93},   // Menu (the application key)
    {118, 93},   // Menu, as some Linux keymaps name the same key
    {127, 173},  // Mute
    {128, 175},  // Volume Up
    {129, 174},  // Volume Down
    {135, 226},  // Japanese Ro, which the Japanese layout reports as VK_OEM_102
    {137, 220},  // Japanese Yen, VK_OEM_5 there
    {138, 28},   // Japanese Henkan     VK_CONVERT
    {139, 29},   // Japanese Muhenkan   VK_NONCONVERT
    {144, 21},   // Korean Hangul       VK_HANGUL
    {145, 25},   // Korean Hanja        VK_HANJA
    {154, 44},   // SysRq: Alt+Print Screen, which Windows still reports as Print Screen
    {155, 3},    // Break: Ctrl+Pause, VK_CANCEL on Windows
    {224, 162},  // Left Ctrl
    {225, 160},  // Left Shift
    {226, 164},  // Left Alt
    {227, 91},   // Left Windows
    {228, 163},  // Right Ctrl
    {229, 161},  // Right Shift
    {230, 165},  // Right Alt
    {231, 92},   // Right Windows
    {258, 176},  // Next Track
    {259, 177},  // Previous Track
    {260, 178},  // Stop
    {261, 179},  // Play/Pause
    {262, 173},  // Mute (the media-key flavour)
    {263, 181},  // Media Select
    {264, 172},  // Browser Home (the "WWW" key)
    {265, 180},  // Mail
    {266, 183},  // Calculator   VK_LAUNCH_APP2
    {267, 182},  // My Computer  VK_LAUNCH_APP1
    {268, 170},  // Browser Search
    {269, 172},  // Browser Home
    {270, 166},  // Browser Back
    {271, 167},  // Browser Forward
    {272, 169},  // Browser Stop
    {273, 168},  // Browser Refresh
    {274, 171},  // Browser Favorites
    {282, 95},   // Sleep
};

constexpr std::array<uint8_t, kScancodes> BuildTable() {
  std::array<uint8_t, kScancodes> table{};
  for (const Run& run : kRuns) {
    for (int32_t s = run.firstScancode; s <= run.lastScancode; ++s) {
      table[s] = static_cast<uint8_t>(run.firstKey + (s - run.firstScancode));
    }
  }
  for (const Single& single : kSingles) table[single.scancode] = static_cast<uint8_t>(single.key);
  return table;
}

// Built by the compiler, so a lookup is one bounds check and one load.
constexpr std::array<uint8_t, kScancodes> kTable = BuildTable();

}  // namespace

int32_t VirtualKeyFromScancode(int32_t scancode) {
  if (scancode < 0 || scancode >= kScancodes) return 0;
  return kTable[scancode];
}
