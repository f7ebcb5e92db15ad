// The shortest round-trip text of a float found by trying 1 to 9 significant digits with printf's
// correctly rounded %e, then written as std::to_chars would (float_text.h). No state.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/recording/float_text.h"

namespace {

// Significant digits and the decimal exponent of the first: value = 0.d1d2... x 10^(exponent+1).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// Nine significant digits always read back to the same float.
Decimal ShortestDigits(float value) {
  char text[48];
  for (int precision = 1;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    if (precision == 9 || std::strtof(text, nullptr) == value) break;
  }
  // text is "d.ddde+XX" or "de+XX" (the sign already taken off the value).
  Decimal decimal;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.') decimal.digits += *p;
  decimal.exponent = std::atoi(p + 1);
  return decimal;
}

std::string Scientific(const Decimal& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text += '.' + d.digits.substr(1);
  const int magnitude = std::abs(d.exponent);
  text += d.exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

// A whole number keeps its length in fixed notation whatever digits stand after the shortest ones,
// and to_chars then writes the closest of those texts: the value's own digits, exactly.
std::string Fixed(const Decimal& d, float value) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent >= count - 1) {
    char text[48];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
  }
  if (d.exponent >= 0)
    return d.digits.substr(0, static_cast<size_t>(d.exponent + 1)) + '.' +
           d.digits.substr(static_cast<size_t>(d.exponent + 1));
  return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
}

}  // namespace

void AppendFloatTextBySearch(std::string& out, float value) {
  if (std::signbit(value)) out += '-';
  const float magnitude = std::fabs(value);
  if (std::isnan(value)) {
    out += "nan";
  } else if (std::isinf(value)) {
    out += "inf";
  } else if (magnitude == 0.0f) {
    out += '0';
  } else {
    const Decimal decimal = ShortestDigits(magnitude);
    const std::string fixed = Fixed(decimal, magnitude);
    const std::string scientific = Scientific(decimal);
    out += scientific.size() < fixed.size() ? scientific : fixed;
  }
}
