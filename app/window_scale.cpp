// The window's scale and its client area's corner: see window_scale.h. Knows no platform.
#include "app/window_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

// Whole numbers from 0.5 up round up, as a player reads "150 %" as twice the size. NaN, zero and
// negative scales (a missing or broken setting) are 1.
int32_t RoundedScale(double scale) {
  // Written as a negation because comparisons with NaN are false: `scale < 1.0` would let NaN
  // through to the integer cast, which is undefined for it.
  if (!(scale >= 1.0)) return 1;
  // Capped before the cast, so a huge setting cannot overflow it. 1.5 becomes floor(2.0) = 2, and
  // 1.49 becomes 1.
  return static_cast<int32_t>(
      std::floor(std::min(scale, static_cast<double>(kLargestDisplayScale)) + 0.5));
}

// Computed in 64 bits so the products cannot overflow. A window exactly as large as the work area
// fits.
bool Fits(const ScaleQuestion& q, int32_t k) {
  const int64_t outerWidth = static_cast<int64_t>(q.width) * k + q.frame.left + q.frame.right;
  const int64_t outerHeight = static_cast<int64_t>(q.height) * k + q.frame.top + q.frame.bottom;
  return outerWidth <= q.workWidth && outerHeight <= q.workHeight;
}

// A scale as a player reads it: "1.5", "2", "1.125".
std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string shown = text;
  while (shown.back() == '0') shown.pop_back();
  // The point stops the stripping of zeros, so "10.000" becomes "10." and then "10", not "1".
  if (shown.back() == '.') shown.pop_back();
  return shown;
}

}  // namespace

// The player's scale loses its fraction (1.9 gives 1) while the display's is rounded (1.5 gives
// 2). The result is 1 even where scale 1 does not fit.
int32_t ChooseScale(const ScaleQuestion& question) {
  int32_t k = question.wanted >= 1
                  ? static_cast<int32_t>(std::min(question.wanted, 1.0 * kLargestDisplayScale))
                  : RoundedScale(question.displayScale);
  while (k > 1 && !Fits(question, k)) --k;
  return k;
}

// At scale 1.5 an offset of 32 becomes 48; a caption 60 high would push the top to 60 instead.
ClientCorner CornerAtScale(int32_t left, int32_t top, double scale, const FrameInsets& frame) {
  return {std::max(static_cast<int32_t>(std::lround(left * scale)), frame.left),
          std::max(static_cast<int32_t>(std::lround(top * scale)), frame.top)};
}

// The max is outermost, so the left and top borders win when the window is larger than the work
// area. With 1920 of width, borders of 8 and a client 1904 wide, an x of 48 moves to 8.
ClientCorner KeepOnWorkArea(ClientCorner corner, int32_t width, int32_t height,
                            const ScaleQuestion& q) {
  return {std::max(std::min(corner.x, q.workWidth - q.frame.right - width), q.frame.left),
          std::max(std::min(corner.y, q.workHeight - q.frame.bottom - height), q.frame.top)};
}

WindowFit FitWindow(const ScaleQuestion& q) {
  WindowFit fit;
  const double asked = q.wanted >= 1.0 ? q.wanted : q.displayScale;
  fit.asked = asked >= 1.0 ? std::min(asked, static_cast<double>(kLargestDisplayScale)) : 1.0;
  const int32_t g = std::gcd(q.width, q.height);
  // Only a frame of 0 x 0 has no common divisor; returning here avoids the divisions by zero
  // below.
  if (g <= 0) return fit;
  const int64_t stepWidth = q.width / g, stepHeight = q.height / g;
  // Scales are counted in steps of 1 / g: for 800 x 600, g is 200 and 1.5 asks for 300 steps, 1200
  // x 900.
  const auto wantedSteps = static_cast<int64_t>(std::llround(fit.asked * g));
  const int64_t roomWidth =
      (static_cast<int64_t>(q.workWidth) - q.frame.left - q.frame.right) / stepWidth;
  const int64_t roomHeight =
      (static_cast<int64_t>(q.workHeight) - q.frame.top - q.frame.bottom) / stepHeight;
  // Example: 800 x 600 at 2.0 wants 400 steps. If 1904 x 1001 pixels are left inside the borders,
  // there is room for 476 and 333, so 333 win: 1332 x 999 at 1.665. The outer max keeps scale 1
  // even where the room is smaller or negative.
  const int64_t steps = std::max<int64_t>(g, std::min({wantedSteps, roomWidth, roomHeight}));
  fit.width = static_cast<int32_t>(stepWidth * steps);
  fit.height = static_cast<int32_t>(stepHeight * steps);
  fit.scale = static_cast<double>(steps) / g;
  // Compared with the rounded steps, so rounding the asked scale to a step does not count as
  // lowering.
  fit.lowered = steps < wantedSteps;
  return fit;
}

WindowFit InWholeUnits(const ScaleQuestion& q, WindowFit fit, double unit) {
  const int32_t g = std::gcd(q.width, q.height);
  if (!(unit > 1.0) || g <= 0) return fit;
  const int64_t stepWidth = q.width / g, stepHeight = q.height / g;
  // The tolerance is there because a fractional unit may have no exact binary form, so a whole
  // quotient can come out a hair off.
  const auto whole = [&](int64_t pixels) {
    const double units = static_cast<double>(pixels) / unit;
    return std::abs(units - std::round(units)) < 1e-6;
  };
  const auto fits = [&](int64_t steps) {
    return whole(stepWidth * steps) && whole(stepHeight * steps);
  };
  // FitWindow made the width a multiple of `stepWidth`, so this division gets its steps back
  // exactly. With unit 1.5 and steps of 4 x 3, 400 fails (1600 / 1.5) and 399 holds: 1064 x 798
  // units.
  int64_t steps = fit.width / stepWidth;
  while (steps > g && !fits(steps)) --steps;
  if (!fits(steps)) {  // none from the fit down to scale 1: the smallest above it that is
    // At scale 1 of 800 x 600 with unit 1.5, 200 steps fail and 201 hold: 804 x 603 pixels are 536
    // x 402 units. The search stops at scale 2; if that fails too, the fit is returned unchanged.
    int64_t up = g + 1;
    while (up < 2 * g && !fits(up)) ++up;
    if (!fits(up)) return fit;
    steps = up;
  }
  fit.width = static_cast<int32_t>(stepWidth * steps);
  fit.height = static_cast<int32_t>(stepHeight * steps);
  fit.scale = static_cast<double>(steps) / g;
  return fit;
}

// The scale told comes from what is shown, not from the fit: 1000 pixels of an 800 wide frame read
// as 1.25. `frameWidth` must not be 0.
std::string HeldNote(int32_t heldWidth, int32_t heldHeight, const WindowFit& fit,
                     int32_t shownWidth, int32_t shownHeight, int32_t frameWidth) {
  const auto size = [](int64_t w, int64_t h) {
    return std::to_string(w) + " x " + std::to_string(h);
  };
  return "the window manager holds the window at " + size(heldWidth, heldHeight) + ", not " +
         size(fit.width, fit.height) + ": the game is shown at " +
         Decimal(static_cast<double>(shownWidth) / frameWidth) + ", " +
         size(shownWidth, shownHeight);
}

std::string LoweredNote(const ScaleQuestion& q, const WindowFit& fit) {
  if (!fit.lowered) return "";
  // The player's number is repeated as given, but the size in the note comes from the capped
  // `fit.asked`: "--scale 12" is told with the size at 8.
  const std::string asked = q.wanted >= 1.0 ? "--scale " + Decimal(q.wanted)
                                            : "the display's scale " + Decimal(fit.asked);
  const auto whole = [&](double scale) {
    return std::to_string(std::llround(q.width * scale)) + " x " +
           std::to_string(std::llround(q.height * scale));
  };
  return asked + " is shown at " + Decimal(fit.scale) + ": " + whole(fit.asked) +
         " and the window's frame do not fit the " + std::to_string(q.workWidth) + " x " +
         std::to_string(q.workHeight) + " work area";
}
