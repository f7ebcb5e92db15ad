// The browser's canvas buffer for the pace: the buffers a shown size allows, sharpest first, and
// the watch over the frames' times that lowers the budget when they come late and tries the
// sharper buffer again after some seconds at the pace, waiting twice as long after a failed try.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/platform/web/buffer_steps.h"
#include "app/platform/web/pace_watch.h"
#include "tests/table.h"

namespace {

struct StepsCase {
  std::string name;
  double shownWidth, shownHeight;
  std::vector<CanvasBuffer> steps;
};
void PrintTo(const StepsCase& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

const std::vector<StepsCase> kSteps = {
    {"1920 x 1080's 1428 x 1071: twice, then the frame",
     1428,
     1071,
     {{2, 1600, 1200}, {1, 800, 600}}},
    {"exactly twice", 1600, 1200, {{2, 1600, 1200}, {1, 800, 600}}},
    {"a 2x screen's 2856 x 2142: four times down to once",
     2856,
     2142,
     {{4, 3200, 2400}, {3, 2400, 1800}, {2, 1600, 1200}, {1, 800, 600}}},
    {"a wide window is limited by its width",
     1700,
     600,
     {{3, 2400, 1800}, {2, 1600, 1200}, {1, 800, 600}}},
    {"the frame's own size: only the frame", 800, 600, {{1, 800, 600}}},
    {"smaller than the frame: only the frame, smoothed down by the browser",
     576,
     432,
     {{1, 800, 600}}},
};

class BufferStepsTable : public ::testing::TestWithParam<StepsCase> {};

TEST_P(BufferStepsTable, GoesFromTheSharpestToTheFrame) {
  const StepsCase& c = GetParam();
  EXPECT_EQ(BufferSteps(800, 600, c.shownWidth, c.shownHeight), c.steps);
}

INSTANTIATE_TEST_SUITE_P(Table, BufferStepsTable, ::testing::ValuesIn(kSteps), tables::RowName());

TEST(BufferSteps, WithinBudgetTakesTheSharpestThatFitsAndNeverLessThanTheFrame) {
  const std::vector<CanvasBuffer> steps = BufferSteps(800, 600, 2856, 2142);
  EXPECT_EQ(WithinBudget(steps, PaceWatch::kNoLimit).blocks, 4);
  EXPECT_EQ(WithinBudget(steps, 3200 * 2400).blocks, 4);
  EXPECT_EQ(WithinBudget(steps, 3200 * 2400 - 1).blocks, 3);
  EXPECT_EQ(WithinBudget(steps, 2400 * 1800 - 1).blocks, 2);
  EXPECT_EQ(WithinBudget(steps, 800 * 600).blocks, 1);
  EXPECT_EQ(WithinBudget(steps, 0).blocks, 1);
}

// The steps of a 2x screen's 2856 x 2142, in pixels.
constexpr int64_t kFour = 3200 * 2400, kThree = 2400 * 1800, kTwice = 1600 * 1200,
                  kFrame = 800 * 600;
constexpr int64_t kLadder[] = {kFour, kThree, kTwice, kFrame};

// A page drawing its frames, period(buffer) ms apart, at the buffer the budget gives among those;
// the buffer after each change of the budget, and when it changed.
struct Page {
  PaceWatch watch{60};
  double now = 0.0;
  std::vector<std::pair<double, int64_t>> changes;
  std::map<int64_t, int32_t> framesAt;  // by the buffer's pixels

  int64_t Buffer() const {
    for (int64_t step : kLadder)
      if (step <= watch.budget()) return step;
    return kFrame;
  }
  template <typename Period>
  void Play(double ms, Period period) {
    for (const double until = now + ms; now < until; now += period(Buffer())) {
      const int64_t pixels = Buffer();
      ++framesAt[pixels];
      int64_t sharper = 0;
      for (int64_t step : kLadder)
        if (step > pixels) sharper = step;
      if (watch.Frame(now, pixels, sharper, kFour)) changes.emplace_back(now, Buffer());
    }
  }
  void Play(double ms, double period) {
    Play(ms, [period](int64_t) { return period; });
  }
};

constexpr double kOnPace = 1000.0 / 60.0;
// As SwiftShader draws the page on a few cores: the frame's time grows with the buffer's pixels.
double Drawn(int64_t pixels) {
  return std::max(kOnPace, 2.0 + pixels / 150000.0);
}

TEST(PaceWatch, FramesAtThePaceChangeNothing) {
  Page page;
  page.Play(20000, kOnPace);
  EXPECT_TRUE(page.changes.empty());
  EXPECT_EQ(page.watch.budget(), PaceWatch::kNoLimit);
  EXPECT_NEAR(page.watch.pace(), 60.0, 0.1);
}

TEST(PaceWatch, ALateSecondStepsDownByTheSquareRootOfThePace) {
  Page page;
  page.Play(1200, 80.0);  // 12.5 a second at four times
  ASSERT_EQ(page.changes.size(), 1u);
  EXPECT_NEAR(page.changes[0].first, 1000.0, 90.0);  // a second of frames judged
  EXPECT_NEAR(page.watch.pace(), 12.5, 0.5);
  // sqrt(12.5 / 60) of four times' pixels: below three times, so twice.
  EXPECT_EQ(page.watch.budget(), static_cast<int64_t>(kFour * std::sqrt(page.watch.pace() / 60.0)));
  EXPECT_EQ(page.changes[0].second, kTwice);
  // Below the sharp buffer, a pace just short of the mark is still a step, of one at least.
  Page close;
  close.Play(1200, 80.0);
  close.Play(1500, [](int64_t pixels) { return pixels == kTwice ? 1000.0 / 56.0 : 80.0; });
  ASSERT_EQ(close.changes.size(), 2u);
  EXPECT_EQ(close.Buffer(), kFrame);
}

TEST(PaceWatch, KeepsTheSharpBufferAtFiveSixthsOfThePace) {
  Page page;
  page.Play(20000, 1000.0 / 51.0);
  EXPECT_TRUE(page.changes.empty());
  page.Play(1200, 1000.0 / 49.0);
  ASSERT_EQ(page.changes.size(), 1u);
  EXPECT_EQ(page.Buffer(), kThree);  // sqrt(49 / 60) of four times' pixels
}

TEST(PaceWatch, SettlesOnTheSharpestBufferThatKeepsThePace) {
  Page page;
  page.Play(60000, Drawn);  // twice: 14.8 ms a frame; three times: 30.8
  ASSERT_FALSE(page.changes.empty());
  EXPECT_EQ(page.changes.front().second, kTwice);
  // Only the tries of three times, and the first second, are drawn at another.
  int32_t all = 0;
  for (const auto& [pixels, frames] : page.framesAt) all += frames;
  EXPECT_GT(page.framesAt[kTwice], all * 9 / 10);
  EXPECT_EQ(page.framesAt[kFrame], 0);
}

TEST(PaceWatch, TriesTheSharperBufferAgainWaitingTwiceAsLongAfterEachFailedTry) {
  Page page;
  page.Play(1200, 80.0);
  ASSERT_EQ(page.Buffer(), kTwice);
  const size_t down = page.changes.size();
  page.Play(70000, [](int64_t pixels) { return pixels > kTwice ? 50.0 : kOnPace; });
  // Each try is of three times, and goes back to twice.
  std::vector<double> tries;
  for (size_t i = down; i < page.changes.size(); i += 2) {
    EXPECT_EQ(page.changes[i].second, kThree);
    tries.push_back(page.changes[i].first);
    if (i + 1 < page.changes.size()) {
      EXPECT_EQ(page.changes[i + 1].second, kTwice);
    }
  }
  ASSERT_GE(tries.size(), 3u);
  // At the first second judged after each wait.
  const double judging = PaceWatch::kSettleMs + PaceWatch::kWindowMs + 60.0;
  double backAt = page.changes[down - 1].first;
  for (size_t t = 0; t < 3; ++t) {
    const double wait = PaceWatch::kFirstTryMs * (1 << t);
    EXPECT_GE(tries[t] - backAt, wait) << t;
    EXPECT_LE(tries[t] - backAt, wait + judging) << t;
    backAt = page.changes[down + 2 * t + 1].first;
  }
  // The machine freed: the next try holds, and the one after it, up to the sharpest.
  page.Play(200000, kOnPace);
  EXPECT_EQ(page.watch.budget(), kFour);
  EXPECT_EQ(page.Buffer(), kFour);
}

TEST(PaceWatch, APauseOrASettlingHitchIsNotLate) {
  Page page;
  page.Play(3000, kOnPace);
  page.now += 5000;  // a hidden tab: no frames at all
  page.Play(3000, kOnPace);
  page.watch.Settle(page.now);  // a resize
  page.Play(200, 100.0);        // its hitch, inside the settling
  page.Play(5000, kOnPace);
  EXPECT_TRUE(page.changes.empty());
}

// Under a heavy load a software renderer may take longer than the pause's second for every frame:
// those frames are the latest of all, and step the buffer down.
TEST(PaceWatch, FramesEachOverASecondApartAreLateNotAPause) {
  Page page;
  page.Play(3000, kOnPace);
  page.Play(6000, [](int64_t pixels) { return pixels > kFrame ? 1500.0 : kOnPace; });
  ASSERT_FALSE(page.changes.empty());
  EXPECT_EQ(page.Buffer(), kFrame);
  EXPECT_LT(page.changes[0].first, 3000.0 + 3 * 1500.0 + 1.0);  // by the third such frame
}

}  // namespace
