// The game's millisecond clock and its sleep on a POSIX system, for the SDL platform (and a new
// POSIX one, app/platform/template/). CLOCK_MONOTONIC, which no change of the wall clock moves,
// read to the nanosecond: the milliseconds it reports and the deadlines it sleeps to are the same
// instants, origin + N ms. Inline, so each platform's own file is all its build needs.
#pragma once
#include <time.h>  // clock_gettime, clock_nanosleep, CLOCK_MONOTONIC, TIMER_ABSTIME

#include <cerrno>
#include <cstdint>

namespace posix_clock {

constexpr uint64_t kNsPerMs = 1000000;
constexpr uint64_t kNsPerSecond = 1000000000;

inline uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * kNsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

// The game's clock, counted from the instant it is started (Startup).
class Clock {
 public:
  void Start() { origin_ = MonotonicNs(); }
  uint64_t ElapsedMs() const { return (MonotonicNs() - origin_) / kNsPerMs; }
  // The instant `ms` milliseconds after the origin, for clock_nanosleep.
  timespec At(uint64_t ms) const {
    const uint64_t instant = origin_ + ms * kNsPerMs;
    timespec at{};
    at.tv_sec = static_cast<time_t>(instant / kNsPerSecond);
    at.tv_nsec = static_cast<long>(instant % kNsPerSecond);
    return at;
  }

 private:
  uint64_t origin_ = 0;  // CLOCK_MONOTONIC at Start, ns: millisecond 0 of the game's clock
};

// Sleeps until the instant `at`. A signal handler interrupting the sleep leaves the deadline as it
// was: sleep on to it.
inline void SleepTo(const timespec& at) {
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

}  // namespace posix_clock
