// The KeyboardEvent.code to virtual-key table for the browser. A physical key keeps its code
// whatever the keyboard layout says it types, as on the SDL platform: the game asks for keys by
// position (arrows, Enter, Escape). Holds no state.
#include "app/platform/web/vk_map.h"

#include <charconv>

namespace {

// Codes that are a prefix and a number counting up with the virtual key: "KeyA".."KeyZ" (a
// letter), "Digit0".."Digit9", "F1".."F24", "Numpad0".."Numpad9".
struct Run {
  std::string_view prefix;
  bool letter;    // the rest is one capital letter, else a decimal number
  int32_t first;  // the rest's first value (0 for a letter, meaning 'A')
  int32_t last;
  int32_t firstKey;
};

constexpr Run kRuns[] = {
    {"Key", true, 0, 25, 65},     // A..Z
    {"Digit", false, 0, 9, 48},   // 0..9
    {"F", false, 1, 24, 112},     // F1..F24
    {"Numpad", false, 0, 9, 96},  // keypad 0..9, as Windows says them with Num Lock on
};

struct Single {
  std::string_view code;
  int32_t key;
};

constexpr Single kSingles[] = {
    {"Enter", 13},
    {"NumpadEnter", 13},  // Windows reports it as Enter, marked only as an extended key
    {"Escape", 27},
    {"Backspace", 8},
    {"Tab", 9},
    {"Space", 32},
    {"Minus", 189},
    {"Equal", 187},
    {"BracketLeft", 219},
    {"BracketRight", 221},
    {"Backslash", 220},  // also the ISO # ~ key, which has the same PC/AT scan code
    {"Semicolon", 186},
    {"Quote", 222},
    {"Backquote", 192},
    {"Comma", 188},
    {"Period", 190},
    {"Slash", 191},
    {"CapsLock", 20},
    {"PrintScreen", 44},
    {"ScrollLock", 145},
    {"Pause", 19},
    {"Insert", 45},
    {"Home", 36},
    {"PageUp", 33},
    {"Delete", 46},
    {"End", 35},
    {"PageDown", 34},
    {"ArrowRight", 39},
    {"ArrowLeft", 37},
    {"ArrowDown", 40},
    {"ArrowUp", 38},
    {"NumLock", 144},
    {"NumpadDivide", 111},
    {"NumpadMultiply", 106},
    {"NumpadSubtract", 109},
    {"NumpadAdd", 107},
    {"NumpadDecimal", 110},
    {"IntlBackslash", 226},  // ISO \ | left of Z
    {"IntlRo", 226},         // Japanese Ro, which the Japanese layout reports as VK_OEM_102
    {"IntlYen", 220},
    {"Convert", 28},
    {"NonConvert", 29},
    {"Lang1", 21},  // Korean Hangul
    {"Lang2", 25},  // Korean Hanja
    {"ContextMenu", 93},
    // Each side of Shift, Ctrl and Alt has a code of its own, as the desktop platforms give them.
    {"ShiftLeft", 160},
    {"ShiftRight", 161},
    {"ControlLeft", 162},
    {"ControlRight", 163},
    {"AltLeft", 164},
    {"AltRight", 165},
    {"MetaLeft", 91},
    {"MetaRight", 92},
    {"OSLeft", 91},  // older browsers' names for the Windows keys
    {"OSRight", 92},
    {"AudioVolumeMute", 173},
    {"AudioVolumeDown", 174},
    {"AudioVolumeUp", 175},
    {"MediaTrackNext", 176},
    {"MediaTrackPrevious", 177},
    {"MediaStop", 178},
    {"MediaPlayPause", 179},
    {"LaunchMail", 180},
    {"MediaSelect", 181},
    {"LaunchApp1", 182},
    {"LaunchApp2", 183},
    {"BrowserBack", 166},
    {"BrowserForward", 167},
    {"BrowserRefresh", 168},
    {"BrowserStop", 169},
    {"BrowserSearch", 170},
    {"BrowserFavorites", 171},
    {"BrowserHome", 172},
    {"Sleep", 95},
};

// The virtual key of `code` when it belongs to `run`, else 0.
int32_t KeyInRun(std::string_view code, const Run& run) {
  if (!code.starts_with(run.prefix)) return 0;
  const std::string_view rest = code.substr(run.prefix.size());
  int32_t value = -1;
  if (run.letter) {
    if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') value = rest[0] - 'A';
  } else if ((!rest.empty() && rest[0] != '0') ||
             rest == "0") {  // no leading zeros: "F01" is no key
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end != rest.data() + rest.size()) value = -1;
  }
  return value >= run.first && value <= run.last ? run.firstKey + (value - run.first) : 0;
}

}  // namespace

int32_t VirtualKeyFromCode(std::string_view code, int32_t keyCode) {
  for (const Single& single : kSingles)
    if (code == single.code) return single.key;
  for (const Run& run : kRuns)
    if (const int32_t key = KeyInRun(code, run)) return key;
  return keyCode >= 1 && keyCode <= 255 ? keyCode : 0;
}
