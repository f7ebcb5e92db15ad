// One way of showing a user's word in an error line, for the game and its tools alike.
#include "app/quoted.h"

#include <cstdint>

namespace {

constexpr size_t kShown = 60;

// The length of the well-formed UTF-8 character at the start of `text` (shortest form, no
// surrogate, at most U+10FFFF), or 0 when its first byte does not start one.
size_t CharacterLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  const size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                        : lead >= 0xe0 && lead <= 0xef ? 3
                        : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                       : 0;
  if (length == 0 || text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xc0) != 0x80) return 0;
  // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
  const unsigned char second = byte(1);
  if (lead == 0xe0 && second < 0xa0) return 0;
  if (lead == 0xed && second > 0x9f) return 0;
  if (lead == 0xf0 && second < 0x90) return 0;
  if (lead == 0xf4 && second > 0x8f) return 0;
  return length;
}

// C0 controls, DEL, and the C1 controls U+0080 to U+009F (written C2 80 to C2 9F).
bool IsControl(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7f;
  return lead == 0xc2 && static_cast<unsigned char>(character[1]) < 0xa0;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  constexpr char kHex[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
  }
}

}  // namespace

std::string Quoted(std::string_view token) {
  std::string out = "'";
  size_t at = 0;
  while (at < token.size()) {
    const size_t length = CharacterLength(token.substr(at));
    const std::string_view character = token.substr(at, length == 0 ? 1 : length);
    if (at + character.size() > kShown) break;
    if (length == 0 || IsControl(character))
      AppendEscaped(out, character);
    else
      out += character;
    at += character.size();
  }
  if (at < token.size()) out += "...";
  return out + "'";
}
