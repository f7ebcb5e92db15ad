// The state line's floats through std::to_chars (see float_text.h); the desktop's C++ library has
// it.
#include <charconv>

#include "app/recording/float_text.h"

void AppendFloatText(std::string& out, float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}
