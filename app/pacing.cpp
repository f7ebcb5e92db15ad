// The frame schedule's arithmetic. It reads no clock and sleeps nowhere: the window layer passes
// the time in and does the waiting.
#include "app/pacing.h"

#include <numeric>

void FrameSchedule::Start(int32_t frameRate, uint32_t now, int32_t speed) {
  // frameRate x speed frames in 100 000 ms, the fraction cut down by the common factor of the
  // speed and 100: at full speed 60 frames in 1000 ms, at 50 % 60 in 2000, at 75 % 180 in 4000.
  if (speed < 1 || speed > 100) speed = 100;  // the command line and the page allow 50 to 100
  const int32_t common = std::gcd(speed, 100);
  const int32_t cycleMs = 1000 * (100 / common);
  frames_ = frameRate * (speed / common);
  period_ = cycleMs / frames_;
  // The milliseconds of every cycle that its whole periods leave over (40 of every second at 60
  // fps), handed out one at a time so that the cycle's frames take exactly its time.
  spare_ = cycleMs - period_ * frames_;
  accumulator_ = 0;
  next_ = now;
}

int32_t FrameSchedule::Advance(uint32_t now) {
  next_ += static_cast<uint32_t>(period_);
  accumulator_ += spare_;
  if (accumulator_ >= frames_) {
    accumulator_ -= frames_;
    next_ += 1;
  }
  // A signed difference of the unsigned readings, so the counter may wrap round between them.
  const int32_t wait = static_cast<int32_t>(next_ - now);
  if (wait > 0) return wait;
  next_ = now;  // a late frame is not made up for: the schedule starts again from now
  return 0;
}

uint64_t DeadlineMs(uint64_t elapsedMs, uint32_t tick) {
  const int32_t ahead = static_cast<int32_t>(tick - static_cast<uint32_t>(elapsedMs));
  return ahead > 0 ? elapsedMs + static_cast<uint64_t>(ahead) : 0;
}
