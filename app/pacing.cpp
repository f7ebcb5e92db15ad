// The frame schedule's arithmetic. It reads no clock and sleeps nowhere: the window layer passes
// the time in and does the waiting.
#include "app/pacing.h"

void FrameSchedule::Start(int32_t frameRate, uint32_t now) {
  frameRate_ = frameRate;
  period_ = 1000 / frameRate;
  // The milliseconds of every second that frameRate whole periods leave over (40 at 60 fps),
  // handed out one at a time so that 60 frames take exactly 1000 ms.
  spare_ = 1000 - period_ * frameRate;
  accumulator_ = 0;
  next_ = now;
}

int32_t FrameSchedule::Advance(uint32_t now) {
  next_ += static_cast<uint32_t>(period_);
  accumulator_ += spare_;
  if (accumulator_ >= frameRate_) {
    accumulator_ -= frameRate_;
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
