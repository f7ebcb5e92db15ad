// The frame schedule: 60 frames in every 1000 ms as periods of 16, 17, 17 ms, never making up a
// late frame; at a lower speed the same frames slower (at 50 %, 30 a second: 33, 33, 34 ms). Pure
// arithmetic on millisecond readings; the window layer and the platforms' sleeps to a tick do the
// waiting.
#pragma once
#include <cstdint>

class FrameSchedule {
 public:
  // Starts the schedule at the clock reading `now`: `frameRate` frames a second at `speed` percent
  // of it (1 to 100), which is frameRate x speed frames in every 100 s, spread as evenly as whole
  // milliseconds allow.
  void Start(int32_t frameRate, uint32_t now, int32_t speed = 100);
  // Moves the next-frame time on by one period and returns how many milliseconds to sleep
  // from `now` until it. A frame that is already late returns 0 and restarts the schedule from
  // `now`.
  int32_t Advance(uint32_t now);

  uint32_t nextFrame() const { return next_; }
  int32_t accumulator() const { return accumulator_; }

 private:
  int32_t frames_ = 60;  // frames in every cycleMs
  int32_t period_ = 16;
  int32_t spare_ = 40;  // the milliseconds of a cycle that its frames' whole periods leave over
  int32_t accumulator_ = 0;
  uint32_t next_ = 0;
};

// For the platforms' sleep to a tick: the millisecond, counted from the clock's origin in 64 bits
// that never wrap, which the 32-bit reading `tick` names when the clock has run `elapsedMs` since
// the origin; 0 when `tick` is now or already past (a signed difference, as in Advance).
uint64_t DeadlineMs(uint64_t elapsedMs, uint32_t tick);
