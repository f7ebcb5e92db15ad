// The state line's floats written without std::to_chars (the browser build's C++ library lacks
// it) give to_chars's very text: notable values, and a sweep over the float bit patterns.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "app/recording/float_text.h"

namespace {

// Checks that AppendFloatTextBySearch writes a float as std::to_chars does in its shortest form.
// One helper gives the library's text, the other the text of the function under test, and both
// tests compare the two as strings. The first test goes through a list of chosen values, the
// second through bit patterns spread evenly over the 32-bit range.
std::string ByCharconv(float value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string BySearch(float value) {
  std::string text;
  AppendFloatTextBySearch(text, value);
  return text;
}

TEST(FloatText, WritesWhatToCharsWrites) {
  using limits = std::numeric_limits<float>;
  const float values[] = {0.0f,
                          -0.0f,
                          0.1f,
                          0.7f,
                          -0.71428573f,
                          1.0f,
                          7.0f,
                          345.0f,
                          561.0f,
                          1163.9f,
                          2097152.0f,
                          1e20f,
                          1e21f,
                          1e-5f,
                          0.0001f,
                          123456789.0f,
                          1e9f,
                          1.5e-7f,
                          limits::max(),
                          limits::min(),
                          limits::denorm_min(),
                          limits::infinity(),
                          -limits::infinity(),
                          limits::quiet_NaN(),
                          -limits::quiet_NaN()};
  // Comparing texts rather than floats tells -0.0f from 0.0f, which are equal as numbers, and lets
  // a NaN match, which as a number equals nothing, itself included.
  for (float value : values) EXPECT_EQ(BySearch(value), ByCharconv(value)) << ByCharconv(value);
}

TEST(FloatText, AgreesWithToCharsAcrossTheBitPatterns) {
  int mismatches = 0;
  // A prime stride visits every exponent and sign with assorted mantissas.
  for (uint64_t bits = 0; bits <= UINT32_MAX && mismatches < 5; bits += 65521) {
    // The counter is 64 bits wide because a 32-bit one would wrap round and never pass UINT32_MAX.
    // The full sweep takes 65552 patterns, about 128 for each exponent and sign.
    const uint32_t pattern = static_cast<uint32_t>(bits);
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    const std::string want = ByCharconv(value);
    const std::string got = BySearch(value);
    if (got != want) {
      ADD_FAILURE() << "bits " << pattern << ": " << got << " instead of " << want;
      mismatches += 1;
    }
  }
}

}  // namespace
