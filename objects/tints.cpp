// The tints' generator. TBrick.Create is its only user, so every run builds the same walls.
#include "objects/tints.h"

namespace {
constexpr int32_t kModulus = 2147483647;  // 2^31 - 1
constexpr int32_t kMultiplier = 48271;
// Schrage's method: kModulus = kMultiplier * kQuotient + kRemainder with kRemainder < kQuotient,
// so 48271 * state mod (2^31 - 1) is formed without ever leaving 32 bits.
constexpr int32_t kQuotient = kModulus / kMultiplier;   // 44488
constexpr int32_t kRemainder = kModulus % kMultiplier;  // 3399
}  // namespace

int32_t Tints::Step() {
  int32_t t = (state_ % kQuotient) * kMultiplier - (state_ / kQuotient) * kRemainder;
  if (t < 0) t += kModulus;
  state_ = t;
  return state_;
}

double Tints::Uniform() {
  // Bits 2..28 of the first step and 3..28 of the second make one value in [0, 1).
  const int32_t s1 = Step();
  const int32_t s2 = Step();
  const double high = static_cast<double>(s1 & ((1 << 29) - 4));
  const double low = static_cast<double>(s2 & ((1 << 29) - 8)) / static_cast<double>(1 << 27);
  return (high + low) / static_cast<double>(1 << 29);
}

int32_t Tints::Between(int32_t lo, int32_t hi) {
  return lo + static_cast<int32_t>(Uniform() * static_cast<double>(hi - lo + 1));
}
