// Whether the page keeps the game's pace at its buffer; see pace_watch.h.
#include "app/platform/web/pace_watch.h"

#include <algorithm>
#include <cmath>

void PaceWatch::Settle(double now) {
  settledAt_ = now + kSettleMs;
  windowStart_ = -1.0;
}

bool PaceWatch::Frame(double now, int64_t pixels, int64_t sharper, int64_t sharp) {
  if (now < settledAt_) return false;
  // One long gap is a pause (a hidden tab, a debugger): the window starts afresh. A second one
  // right after it is no pause but a page that takes that long to draw a frame: judged as late.
  const bool gap = windowStart_ >= 0.0 && now - last_ > kPauseMs;
  if (windowStart_ < 0.0 || (gap && !lastWasGap_)) {
    lastWasGap_ = gap;
    windowStart_ = last_ = now;
    frames_ = 0;
    return false;
  }
  lastWasGap_ = gap;
  last_ = now;
  ++frames_;
  if (now - windowStart_ < (trying_ ? kTryWindowMs : kWindowMs)) return false;
  pace_ = frames_ * 1000.0 / (now - windowStart_);
  windowStart_ = now;
  frames_ = 0;
  return Judge(now, pixels, sharper, sharp);
}

bool PaceWatch::Judge(double now, int64_t pixels, int64_t sharper, int64_t sharp) {
  if (pace_ < (pixels >= sharp ? kOnPaceSharp : kOnPace) * frameRate_) {
    if (trying_) {
      // The sharper buffer came late: back to the one that kept the pace, and a longer wait.
      budget_ = beforeTry_;
      wait_ = std::min(wait_ * 2.0, kLongestWaitMs);
    } else {
      // The cost is mostly the buffer's pixels (the size the browser shows them at hardly counts),
      // partly not: a step in proportion to the square root of the pace lands near the buffer that
      // keeps it, and is at least one step.
      const double share = std::sqrt(pace_ / frameRate_);
      budget_ = std::min(pixels - 1, static_cast<int64_t>(static_cast<double>(pixels) * share));
      wait_ = kFirstTryMs;
    }
    trying_ = false;
    tryAt_ = now + wait_;
    Settle(now);
    return true;
  }
  if (trying_) {
    trying_ = false;
    wait_ = kFirstTryMs;
    tryAt_ = now + wait_;
  }
  if (sharper <= 0 || sharper <= budget_ || now < tryAt_) return false;
  trying_ = true;
  beforeTry_ = budget_;
  budget_ = sharper;
  Settle(now);
  return true;
}
