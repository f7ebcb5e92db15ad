// The keys' names and the choice of the game's four. No platform code here: the names give the
// codes the platforms' key tables give the keys in those places.
#include "app/input/key_choice.h"

#include <algorithm>
#include <cctype>

#include "app/quoted.h"
#include "objects/keys.h"

namespace {

struct Name {
  std::string_view name;
  int32_t code;
};

// Keys with a name of their own; letters, digits, F1..F12 and the keypad's digits are counted.
constexpr Name kNames[] = {
    {"left", 37},
    {"right", 39},
    {"up", 38},
    {"down", 40},
    {"space", 32},
    {"enter", 13},
    {"escape", 27},
    {"esc", 27},
    {"tab", 9},
    {"backspace", 8},
    {"insert", 45},
    {"delete", 46},
    {"home", 36},
    {"end", 35},
    {"pageup", 33},
    {"pagedown", 34},
    {"lshift", 160},
    {"rshift", 161},
    {"lctrl", 162},
    {"rctrl", 163},
    {"minus", 189},
    {"equals", 187},
    {"leftbracket", 219},
    {"rightbracket", 221},
    {"backslash", 220},
    {"semicolon", 186},
    {"quote", 222},
    {"backquote", 192},
    {"comma", 188},
    {"period", 190},
    {"slash", 191},
    {"kpplus", 107},
    {"kpminus", 109},
    {"kpmultiply", 106},
    {"kpdivide", 111},
    {"kpdecimal", 110},
    // Kept by the system, named only to be refused with a reason.
    {"alt", 164},
    {"lalt", 164},
    {"ralt", 165},
};

constexpr int32_t kF11 = 122;
constexpr int32_t kLeftAlt = 164;
constexpr int32_t kRightAlt = 165;

// "f1".."f12", "kp0".."kp9": a prefix and a number without leading zeros, 0 for none.
int32_t NumberedKey(std::string_view name, std::string_view prefix, int32_t first, int32_t last,
                    int32_t firstCode) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
  const std::string_view digits = name.substr(prefix.size());
  if (digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) return 0;
  int32_t value = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return 0;
    value = value * 10 + (ch - '0');
  }
  return value >= first && value <= last ? firstCode + (value - first) : 0;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower;
}

// Why the system's key `code` cannot be one of the game's, or empty.
std::string Kept(int32_t code) {
  if (code == kF11) return "F11 is kept for full screen";
  if (code == kLeftAlt || code == kRightAlt)
    return "Alt is kept for Alt+Enter, Alt+F4 and the window menu";
  return "";
}

bool IsGameCode(int32_t code) {
  return code == kKeyLeft || code == kKeyRight || code == kKeyEnter || code == kKeyEscape;
}

}  // namespace

int32_t KeyCodeOfName(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') return 'A' + (lower[0] - 'a');
  if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') return lower[0];
  for (const Name& entry : kNames)
    if (lower == entry.name) return entry.code;
  if (const int32_t key = NumberedKey(lower, "kp", 0, 9, 96)) return key;
  return NumberedKey(lower, "f", 1, 12, 112);
}

KeyChoice::KeyChoice()
    : bindings_{{kKeyLeft, kKeyLeft},   {'A', kKeyLeft},  {kKeyRight, kKeyRight},  {'D', kKeyRight},
                {kKeyEnter, kKeyEnter}, {' ', kKeyEnter}, {kKeyEscape, kKeyEscape}} {}

bool KeyChoice::Read(std::string_view text, std::string& why) {
  constexpr int32_t kRoles[] = {kKeyLeft, kKeyRight, kKeyEnter, kKeyEscape};
  std::vector<Binding> chosen;
  std::vector<std::string_view> names;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    std::string_view name = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // "j, l, k, q" as typed into the page's box reads as "j,l,k,q".
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    names.push_back(name);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (names.size() != 4) {
    why = "takes four key names, LEFT,RIGHT,LAUNCH,END (j,l,k,q, say), not " + Quoted(text);
    return false;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const int32_t code = KeyCodeOfName(names[i]);
    if (code == 0) {
      why = "names no key the game knows: " + Quoted(names[i]);
      return false;
    }
    if (const std::string kept = Kept(code); !kept.empty()) {
      why = "cannot take " + Quoted(names[i]) + ": " + kept;
      return false;
    }
    const auto same = [code](const Binding& b) { return b.key == code; };
    if (std::any_of(chosen.begin(), chosen.end(), same)) {
      why = "gives the key " + Quoted(names[i]) + " twice";
      return false;
    }
    chosen.push_back({code, kRoles[i]});
  }
  bindings_ = std::move(chosen);
  return true;
}

std::optional<int32_t> KeyChoice::GameKey(int32_t key) const {
  for (const Binding& binding : bindings_)
    if (binding.key == key) return binding.game;
  if (IsGameCode(key)) return std::nullopt;
  return key;
}
