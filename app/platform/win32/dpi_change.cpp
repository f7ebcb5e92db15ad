// A change of monitor and DPI decided on numbers alone (dpi_change.h).
#include "app/platform/win32/dpi_change.h"

#include <algorithm>

namespace {

// Each side is clamped at 0 before the product: rectangles apart on both axes would otherwise give
// two negative sides and a positive area. The 64-bit sides keep the product from overflowing.
int64_t OverlapArea(const ScreenRect& a, const ScreenRect& b) {
  const int64_t width = std::max(0, std::min(a.right, b.right) - std::max(a.left, b.left));
  const int64_t height = std::max(0, std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
  return width * height;
}

// How far apart two rectangles are, squared (0 when they touch or overlap).
int64_t GapSquared(const ScreenRect& a, const ScreenRect& b) {
  // At most one difference per axis is positive, and 0 wins where the spans meet. A monitor over
  // 0..1920 and a window over 2000..2800 give dx = 80, so 6400 if their heights overlap.
  const int64_t dx = std::max({0, b.left - a.right, a.left - b.right});
  const int64_t dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
  return dx * dx + dy * dy;
}

// The best of the monitors `eligible` lets through: most overlap first, then least distance.
template <typename Eligible>
const MonitorArea* Best(const std::vector<MonitorArea>& monitors, const ScreenRect& window,
                        Eligible eligible) {
  const MonitorArea* best = nullptr;
  for (const MonitorArea& monitor : monitors) {
    if (!eligible(monitor)) continue;
    // The first eligible monitor is taken even with no overlap, so a window off every screen still
    // gets one.
    if (best == nullptr) {
      best = &monitor;
      continue;
    }
    const int64_t overlap = OverlapArea(monitor.bounds, window),
                  bestOverlap = OverlapArea(best->bounds, window);
    // Distance decides only when neither overlaps the window, since equal positive overlaps both
    // have gap 0. On a full tie the earlier monitor stays.
    if (overlap > bestOverlap || (overlap == bestOverlap && GapSquared(monitor.bounds, window) <
                                                                GapSquared(best->bounds, window)))
      best = &monitor;
  }
  return best;
}

}  // namespace

// The result points into `monitors`, so it is valid only while that vector is unchanged.
const MonitorArea* DpiDestination(const std::vector<MonitorArea>& monitors,
                                  const ScreenRect& window, uint32_t dpi) {
  if (const MonitorArea* same =
          Best(monitors, window, [dpi](const MonitorArea& m) { return m.dpi == dpi; }))
    return same;
  return Best(monitors, window, [](const MonitorArea&) { return true; });
}

ScaleQuestion QuestionAtDpi(const SizeRequest& request, uint32_t dpi, const ScreenRect& work,
                            const FrameInsets& insets) {
  // A double, so the division keeps its fraction: 144 DPI gives 1.5, not 1.
  constexpr double kDefaultDpi = 96.0;
  return {dpi / kDefaultDpi,      request.wanted,         request.width, request.height,
          work.right - work.left, work.bottom - work.top, insets};
}

FramedSize FrameAtDpi(const SizeRequest& request, uint32_t dpi, const ScreenRect& work,
                      const FrameInsets& insets) {
  const WindowFit fit = FitWindow(QuestionAtDpi(request, dpi, work, insets));
  // The insets go outside the fitted client area: 1280 wide with 8 on each side makes a 1296
  // frame.
  return {fit.scale, fit.width, fit.height, insets.left + fit.width + insets.right,
          insets.top + fit.height + insets.bottom};
}

FramedSize SizeToApply(const std::optional<DpiAnswer>& answered, uint32_t dpi,
                       const FramedSize& fresh) {
  return answered && answered->dpi == dpi ? answered->size : fresh;
}

ScreenRect PlaceAfterDpiChange(const FramedSize& size, const ScreenRect& suggested,
                               const ScreenRect& work, Placing placing) {
  // Only the size is compared; the suggested corner is kept either way.
  const bool fits = suggested.right - suggested.left == size.width &&
                    suggested.bottom - suggested.top == size.height;
  const ScreenRect frame =
      fits ? suggested
           : ScreenRect{suggested.left, suggested.top, suggested.left + size.width,
                        suggested.top + size.height};
  // `work` has no effect in mid-drag.
  return placing == Placing::kMidDrag ? frame : KeepCaptionInWorkArea(frame, work);
}

const MonitorArea* MonitorOf(const std::vector<MonitorArea>& monitors, const ScreenRect& window) {
  return Best(monitors, window, [](const MonitorArea&) { return true; });
}
