// The browser's canvas buffer for the pace: the buffers a shown size allows, sharpest first, and
// the watch over the frames' times that lowers the budget when they come late and tries the
// sharper buffer again after some seconds at the pace, waiting twice as long after a failed try.
#include <gtest/gtest.h>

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
void PrintTo(const StepsCase& row, std::ostream* out) { tables::PrintRow(row, out); }

const std::vector<StepsCase> kSteps = {
    {"1920 x 1080's 1428 x 1071: twice, the shown size, the frame", 1428, 1071,
     {{1600, 1200, 2.0}, {1428, 1071, 1.785}, {800, 600, 1.0}}},
    {"a whole twice: no shown size of its own", 1600, 1200, {{1600, 1200, 2.0}, {800, 600, 1.0}}},
    {"a 2x screen's 2856 x 2142: four times down to once", 2856, 2142,
     {{3200, 2400, 4.0}, {2856, 2142, 3.57}, {2400, 1800, 3.0}, {1600, 1200, 2.0}, {800, 600, 1.0}}},
    {"the frame's own size: only the frame", 800, 600, {{800, 600, 1.0}}},
    {"smaller than the frame: only the frame, smoothed down by the browser", 576, 432, {{800, 600, 1.0}}},
};

class BufferStepsTable : public ::testing::TestWithParam<StepsCase> {};

TEST_P(BufferStepsTable, GoesFromTheSharpestToTheFrame) {
  const StepsCase& c = GetParam();
  const std::vector<CanvasBuffer> found = BufferSteps(800, 600, c.shownWidth, c.shownHeight);
  ASSERT_EQ(found.size(), c.steps.size());
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].width, c.steps[i].width) << i;
    EXPECT_EQ(found[i].height, c.steps[i].height) << i;
    EXPECT_NEAR(found[i].scale, c.steps[i].scale, 1e-9) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BufferStepsTable, ::testing::ValuesIn(kSteps), tables::RowName());

TEST(BufferSteps, WithinBudgetTakesTheSharpestThatFitsAndNeverLessThanTheFrame) {
  const std::vector<CanvasBuffer> steps = BufferSteps(800, 600, 1428, 1071);
  EXPECT_EQ(WithinBudget(steps, PaceWatch::kNoLimit).width, 1600);
  EXPECT_EQ(WithinBudget(steps, 1600 * 1200).width, 1600);
  EXPECT_EQ(WithinBudget(steps, 1600 * 1200 - 1).width, 1428);
  EXPECT_EQ(WithinBudget(steps, 1428 * 1071).width, 1428);
  EXPECT_EQ(WithinBudget(steps, 1428 * 1071 - 1).width, 800);
  EXPECT_EQ(WithinBudget(steps, 0).width, 800);
}

// The steps of 1920 x 1080 (twice, the shown size, the frame), in pixels.
constexpr int64_t kTwice = 1600 * 1200, kShown = 1428 * 1071, kFrame = 800 * 600;

// A page drawing its frames `period` ms apart from `from` to `to`, at the buffer the budget gives
// among the three above; the budget after each frame, and when it changed.
struct Page {
  PaceWatch watch{60};
  double now = 0.0;
  std::vector<std::pair<double, int64_t>> changes;

  int64_t Buffer() const {
    for (int64_t step : {kTwice, kShown, kFrame})
      if (step <= watch.budget()) return step;
    return kFrame;
  }
  // Frames every `period` ms for `ms`; `period` may depend on the buffer.
  template <typename Period>
  void Play(double ms, Period period) {
    for (const double until = now + ms; now < until; now += period(Buffer())) {
      const int64_t pixels = Buffer();
      const int64_t sharper = pixels == kFrame ? kShown : pixels == kShown ? kTwice : 0;
      if (watch.Frame(now, pixels, sharper, kShown)) changes.emplace_back(now, watch.budget());
    }
  }
  void Play(double ms, double period) {
    Play(ms, [period](int64_t) { return period; });
  }
};

constexpr double kOnPace = 1000.0 / 60.0;

TEST(PaceWatch, FramesAtThePaceChangeNothing) {
  Page page;
  page.Play(20000, kOnPace);
  EXPECT_TRUE(page.changes.empty());
  EXPECT_EQ(page.watch.budget(), PaceWatch::kNoLimit);
  EXPECT_NEAR(page.watch.pace(), 60.0, 0.1);
}

TEST(PaceWatch, ALateSecondAboveTheShownSizeStepsToTheShownSizeFirst) {
  Page page;
  page.Play(5000, 25.0);  // 40 a second, whatever the buffer
  ASSERT_FALSE(page.changes.empty());
  // Judged after a second of frames.
  EXPECT_NEAR(page.changes[0].first, 1000.0, 30.0);
  EXPECT_EQ(page.changes[0].second, kShown);
  // Still late at the shown size: down by the square root of the pace, below the shown size.
  ASSERT_GE(page.changes.size(), 2u);
  EXPECT_LT(page.changes[1].second, kShown);
  EXPECT_GT(page.changes[1].second, kShown / 2);
  EXPECT_NEAR(page.watch.pace(), 40.0, 1.0);
}

TEST(PaceWatch, TriesTheSharperBufferAgainAndKeepsItWhenItKeepsThePace) {
  Page page;
  // Slow at the k-times buffer only: at the shown size the page keeps the pace.
  page.Play(20000, [](int64_t pixels) { return pixels == kTwice ? 25.0 : kOnPace; });
  ASSERT_GE(page.changes.size(), 3u);
  EXPECT_EQ(page.changes[0].second, kShown);
  // Nothing sharper than the shown size keeps the pace: each try of twice goes back, later each time.
  std::vector<double> tries;
  for (size_t i = 1; i < page.changes.size(); i += 2) {
    EXPECT_EQ(page.changes[i].second, kTwice);
    tries.push_back(page.changes[i].first);
    if (i + 1 < page.changes.size()) {
      EXPECT_EQ(page.changes[i + 1].second, kShown);
    }
  }
  ASSERT_GE(tries.size(), 2u);
  // At the first second judged after the wait.
  const double judging = PaceWatch::kSettleMs + PaceWatch::kWindowMs + 50.0;
  const double first = tries[0] - page.changes[0].first, second = tries[1] - page.changes[2].first;
  EXPECT_GE(first, PaceWatch::kFirstTryMs);
  EXPECT_LE(first, PaceWatch::kFirstTryMs + judging);
  EXPECT_GE(second, 2 * PaceWatch::kFirstTryMs);
  EXPECT_LE(second, 2 * PaceWatch::kFirstTryMs + judging);
  // The machine freed: the next try holds and the budget stays up.
  page.Play(120000, kOnPace);
  EXPECT_EQ(page.watch.budget(), kTwice);
}

TEST(PaceWatch, FromTheFrameItClimbsBackOneStepAtATime) {
  Page page;
  page.Play(6000, 40.0);  // 25 a second: down to the frame itself
  ASSERT_EQ(page.watch.budget() < kShown, true);
  const size_t downs = page.changes.size();
  page.Play(60000, kOnPace);
  ASSERT_GE(page.changes.size(), downs + 2);
  EXPECT_EQ(page.changes[downs].second, kShown);
  EXPECT_EQ(page.changes[downs + 1].second, kTwice);
  EXPECT_EQ(page.watch.budget(), kTwice);
}

TEST(PaceWatch, APauseOrASettlingHitchIsNotLate) {
  Page page;
  page.Play(3000, kOnPace);
  page.now += 5000;  // a hidden tab: no frames at all
  page.Play(3000, kOnPace);
  page.watch.Settle(page.now);  // a resize
  page.Play(400, 100.0);        // its hitch, inside the half second
  page.Play(5000, kOnPace);
  EXPECT_TRUE(page.changes.empty());
}

}  // namespace
