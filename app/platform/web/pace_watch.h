// Whether the page keeps the game's pace at the canvas's buffer, from the times its frames come:
// the budget, in pixels, of the buffer the frames may be drawn at. A second's worth of frames
// that came late brings it down below the buffer; some seconds at the pace with a sharper buffer
// to be had try that one again, and a try that comes late waits twice as long before the next.
// Pure arithmetic on the times it is given; the web platform sizes the canvas (buffer_steps.h).
#pragma once
#include <cstdint>
#include <limits>

class PaceWatch {
 public:
  static constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();

  explicit PaceWatch(double frameRate) : frameRate_(frameRate) {}
  // The frames a second the game is to come at (fewer at a lower speed); judged afresh from now.
  void SetFrameRate(double frameRate, double now) {
    frameRate_ = frameRate;
    Settle(now);
  }

  // A frame of the game is about to be drawn at `now` (ms) into a buffer of `pixels`; `sharper` is
  // the smallest buffer above it the page could have (0: none), `sharp` the buffer at least the
  // shown size (the frame enlarged by the whole k for it). True when the budget has changed.
  bool Frame(double now, int64_t pixels, int64_t sharper, int64_t sharp);
  // The buffer has changed (a new budget, a resize): frames are judged afresh once it has settled.
  void Settle(double now);

  int64_t budget() const { return budget_; }
  // Frames a second over the last second judged.
  double pace() const { return pace_; }

  // Judged over this long, a try of a sharper buffer over less (its late frames are slow motion);
  // a frame this much after the one before (a hidden tab, a debugger) starts afresh, unless the one
  // before it came as late too (a frame that takes that long to draw is late, not paused); the
  // first frames after a change are not judged (a resize's own hitch).
  static constexpr double kWindowMs = 1000.0, kTryWindowMs = 500.0, kPauseMs = 1000.0,
                          kSettleMs = 250.0;
  // A second is late below 95 % of the frame rate; at the sharp buffer, the only one whose every
  // pixel is sharp, only below five sixths of it (50 a second): sharpness is worth that much.
  static constexpr double kOnPace = 0.95, kOnPaceSharp = 5.0 / 6.0;
  // The first try of a sharper buffer after this long at the pace; twice as long after each that
  // failed. A failed try costs about half a second's worth of frames at the slower pace.
  static constexpr double kFirstTryMs = 8000.0, kLongestWaitMs = 128000.0;

 private:
  bool Judge(double now, int64_t pixels, int64_t sharper, int64_t sharp);

  double frameRate_;
  int64_t budget_ = kNoLimit;
  double pace_ = 0.0;
  double settledAt_ = 0.0;                   // no frame before this is judged
  double windowStart_ = -1.0, last_ = -1.0;  // -1: no frame yet in the window
  bool lastWasGap_ = false;                  // the last frame came after a pause
  int32_t frames_ = 0;
  bool trying_ = false;    // the budget is a try of a sharper buffer
  int64_t beforeTry_ = 0;  // the budget the try came from, which kept the pace
  double wait_ = kFirstTryMs;
  double tryAt_ = 0.0;
};
