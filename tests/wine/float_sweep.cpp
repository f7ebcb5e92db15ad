// The Windows build's float text (the printf search of app/recording/float_text_search.cpp, on
// MinGW's printf and strtof) against libstdc++'s std::to_chars, which the Linux build writes with:
// notable values and the bit patterns at a prime stride, run under Wine by tests/wine/run.sh.
// Prints "floats N differ of M" and exits 0 only when N is 0; the first few differences before it.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "app/recording/float_text.h"

namespace {

int differences = 0;
int checked = 0;

void Compare(float value) {
  char text[64];
  const std::string want(text, std::to_chars(text, text + sizeof text, value).ptr);
  std::string got;
  AppendFloatTextBySearch(got, value);
  checked += 1;
  if (got == want) return;
  if (++differences <= 5) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::printf("bits %08x: %s instead of %s\n", static_cast<unsigned>(bits), got.c_str(),
                want.c_str());
  }
}

}  // namespace

int main() {
  using limits = std::numeric_limits<float>;
  for (float value :
       {0.0f, -0.0f, 0.1f, 0.7f, 1163.9f, 2097152.0f, 1e21f, 1e-5f, 123456789.0f, limits::max(),
        limits::min(), limits::denorm_min(), limits::infinity(), -limits::infinity()})
    Compare(value);
  // A prime stride visits every exponent and sign with assorted mantissas.
  for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 65521) {
    const auto pattern = static_cast<uint32_t>(bits);
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    Compare(value);
  }
  std::printf("floats %d differ of %d\n", differences, checked);
  return differences == 0 ? 0 : 1;
}
