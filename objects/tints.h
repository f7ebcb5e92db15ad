// The brick tints' random numbers: a Park-Miller minimal-standard generator (multiplier 48271)
// that starts at the same state on every run and is never seeded.
#pragma once
#include <cstdint>

class Tints {
 public:
  static constexpr int32_t kStart = 4660;

  int32_t Step();                           // one step of the generator; returns the new state
  double Uniform();                         // [0, 1) from two steps
  int32_t Between(int32_t lo, int32_t hi);  // lo..hi inclusive, one Uniform
  int32_t state() const { return state_; }

 private:
  int32_t state_ = kStart;
};
