// The frame schedule against a fake millisecond clock.
#include <gtest/gtest.h>

#include <vector>

#include "app/pacing.h"

namespace {

// Runs frames whose work takes `work` ms each and returns the times at which they were presented.
std::vector<uint32_t> Present(FrameSchedule& schedule, uint32_t& clock, int frames, uint32_t work) {
  std::vector<uint32_t> shown;
  for (int i = 0; i < frames; ++i) {
    clock += work;
    const int32_t wait = schedule.Advance(clock);
    EXPECT_GE(wait, 0);
    clock += static_cast<uint32_t>(wait);
    shown.push_back(clock);
  }
  return shown;
}

std::vector<uint32_t> Periods(uint32_t start, const std::vector<uint32_t>& shown) {
  std::vector<uint32_t> periods;
  for (uint32_t t : shown) periods.push_back(t - start), start = t;
  return periods;
}

TEST(FrameSchedule, PeriodsAre16_17_17) {
  FrameSchedule schedule;
  uint32_t clock = 5000;
  schedule.Start(60, clock);
  const auto periods = Periods(5000, Present(schedule, clock, 9, 3));
  EXPECT_EQ(periods, (std::vector<uint32_t>{16, 17, 17, 16, 17, 17, 16, 17, 17}));
}

TEST(FrameSchedule, SixtyFramesTakeExactlyOneSecondAgainAndAgain) {
  FrameSchedule schedule;
  uint32_t clock = 0;
  schedule.Start(60, clock);
  for (int second = 1; second <= 5; ++second) {
    const auto shown = Present(schedule, clock, 60, 5);
    EXPECT_EQ(shown.back(), static_cast<uint32_t>(1000 * second));
    EXPECT_GE(schedule.accumulator(), 0);
    EXPECT_LT(schedule.accumulator(), 60);
  }
}

TEST(FrameSchedule, HalfSpeedPeriodsAre33_33_34) {
  FrameSchedule schedule;
  uint32_t clock = 7000;
  schedule.Start(60, clock, 50);
  const auto periods = Periods(7000, Present(schedule, clock, 9, 3));
  EXPECT_EQ(periods, (std::vector<uint32_t>{33, 33, 34, 33, 33, 34, 33, 33, 34}));
}

// At any speed the frames of a second of play (60 x speed / 100 of them, or whole multiples where
// that is no whole number) take exactly their time, each period the whole milliseconds either side
// of the exact one: the pacing is as even as at full speed, only slower.
TEST(FrameSchedule, AtEverySpeedTheFramesTakeExactlyTheirTime) {
  for (int32_t speed : {50, 51, 60, 67, 75, 80, 99, 100}) {
    SCOPED_TRACE(speed);
    FrameSchedule schedule;
    uint32_t clock = 0;
    schedule.Start(60, clock, speed);
    const int frames = 60 * speed;  // 100 s of play at that speed
    const auto shown = Present(schedule, clock, frames, 2);
    EXPECT_EQ(shown.back(), 100000u);
    const double exact = 100000.0 / frames;
    for (uint32_t period : Periods(0, shown)) {
      EXPECT_GT(period, exact - 1.0);
      EXPECT_LT(period, exact + 1.0);
    }
  }
}

TEST(FrameSchedule, LateFrameRestartsFromNowAndIsNotMadeUp) {
  FrameSchedule schedule;
  uint32_t clock = 100;
  schedule.Start(60, clock);
  Present(schedule, clock, 3, 2);  // 116, 133, 150
  ASSERT_EQ(clock, 150u);
  clock += 50;  // a frame whose work took 50 ms
  EXPECT_EQ(schedule.Advance(clock), 0);
  EXPECT_EQ(schedule.nextFrame(), 200u);
  // The frames after it are not shortened: full periods from 200, the 16-17-17 rhythm going on
  // where it was (the late frame took the place of a 16).
  const auto periods = Periods(200, Present(schedule, clock, 3, 1));
  EXPECT_EQ(periods, (std::vector<uint32_t>{17, 17, 16}));
}

TEST(FrameSchedule, FrameExactlyOnTimeRestartsWithoutWaiting) {
  FrameSchedule schedule;
  schedule.Start(60, 0);
  EXPECT_EQ(schedule.Advance(16), 0);
  EXPECT_EQ(schedule.nextFrame(), 16u);
  EXPECT_EQ(schedule.Advance(16), 17);
}

TEST(FrameSchedule, MillisecondCounterMayWrap) {
  FrameSchedule schedule;
  const uint32_t start = 0xFFFFFFFFu - 20;  // 21 ms before the counter wraps to 0
  uint32_t clock = start;
  schedule.Start(60, clock);
  const auto periods = Periods(start, Present(schedule, clock, 6, 4));
  EXPECT_EQ(periods, (std::vector<uint32_t>{16, 17, 17, 16, 17, 17}));
  EXPECT_LT(clock, 200u);  // wrapped, and still paced
}

TEST(FrameSchedule, WaitIsMeasuredFromNow) {
  FrameSchedule schedule;
  schedule.Start(60, 1000);
  EXPECT_EQ(schedule.Advance(1010), 6);   // next frame at 1016
  EXPECT_EQ(schedule.Advance(1020), 13);  // next frame at 1033
}

// The platforms' sleep to a tick: the 32-bit reading names a millisecond of the 64-bit count from
// the origin, also across the reading's wrap; now and past are no deadline.
TEST(DeadlineMs, NamesTheTickInTheUnwrappedCount) {
  constexpr uint64_t kWrap = uint64_t{1} << 32;
  struct Case {
    uint64_t elapsed;
    uint32_t tick;
    uint64_t deadline;
  };
  const Case cases[] = {
      {1000, 1016, 1016},
      {1000, 1001, 1001},
      {1000, 1000, 0},              // now
      {1000, 990, 0},               // past
      {kWrap - 5, 11, kWrap + 11},  // the reading wraps before the tick
      {kWrap + 5, 0xFFFFFFF0u, 0},  // a tick from before the wrap is past
      {3 * kWrap + 7, 23, 3 * kWrap + 23},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeadlineMs(c.elapsed, c.tick), c.deadline) << c.elapsed << " " << c.tick;
}

}  // namespace
