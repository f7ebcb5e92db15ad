// The window across a change of monitor: which monitor a change of DPI takes it to, the size it
// answers for that DPI and the rectangle it then takes, so that the size answered before the change
// (WM_GETDPISCALEDSIZE) is the size applied by it (WM_DPICHANGED), mid-drag or settled; and the
// monitor full screen covers as the displays change. Pure: the monitors, the DPI and the frame's
// borders come in as numbers; no OS call here.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "app/platform/win32/work_area.h"
#include "app/window_scale.h"

struct MonitorArea {
  ScreenRect bounds;  // the whole monitor on the virtual screen
  ScreenRect work;    // less the taskbar and docked bars
  uint32_t dpi = 96;
};

// What the window asks of its size: the game's frame and the player's --scale, whole or not (0: the
// display's).
struct SizeRequest {
  int32_t width = 0, height = 0;
  double wanted = 0.0;
};

// The window at one DPI on one monitor: its scale (whole or not), its client area and its frame's
// outer size.
struct FramedSize {
  double scale = 1.0;
  int32_t clientWidth = 0, clientHeight = 0;
  int32_t width = 0, height = 0;
  bool operator==(const FramedSize&) const = default;
};

// The monitor a change to `dpi` takes the window at `window` to: of the monitors at that DPI, the
// one it overlaps most, else the nearest to it; where none is at that DPI (the scale of the
// window's own monitor was changed), the one it overlaps most. Null for no monitors at all.
const MonitorArea* DpiDestination(const std::vector<MonitorArea>& monitors,
                                  const ScreenRect& window, uint32_t dpi);

// The question the window's scale answers on a monitor of `dpi` (DPI / 96 its scale) with `work`
// for its work area and `insets` for the frame at that DPI.
ScaleQuestion QuestionAtDpi(const SizeRequest& request, uint32_t dpi, const ScreenRect& work,
                            const FrameInsets& insets);

// The window on a monitor of `dpi` with `work` for its work area: the scale FitWindow gives there,
// whole or not, and the frame (`insets` at that DPI) around the client area of that scale.
FramedSize FrameAtDpi(const SizeRequest& request, uint32_t dpi, const ScreenRect& work,
                      const FrameInsets& insets);

// What was answered before a change of DPI, for the change that follows.
struct DpiAnswer {
  uint32_t dpi = 0;
  FramedSize size;
};

// The size to apply on the change to `dpi`: the one answered for that DPI, else (Windows before 10
// 1703 does not ask first, or asked about another DPI) `fresh`, the frame for the new monitor.
FramedSize SizeToApply(const std::optional<DpiAnswer>& answered, uint32_t dpi,
                       const FramedSize& fresh);

// Whether the player is dragging the window (the move's modal loop) while it is placed.
enum class Placing { kSettled, kMidDrag };

// Where the window goes with `size`: the rectangle Windows suggests when it has that size, else
// that size at its top-left corner. Settled, it is then kept in `work` with its caption on it; in
// the middle of a drag it stays where Windows suggests, under the pointer, as Windows' own sample
// applies it (pulled onto the work area it would jump away from the pointer), and is fitted so
// once the move ends.
ScreenRect PlaceAfterDpiChange(const FramedSize& size, const ScreenRect& suggested,
                               const ScreenRect& work, Placing placing);

// The monitor a window at `window` is on: the one it overlaps most, else the nearest (its own
// monitor was switched off or unplugged). Full screen covers that one's `bounds`, after a change
// of the displays too. Null for no monitors at all.
const MonitorArea* MonitorOf(const std::vector<MonitorArea>& monitors, const ScreenRect& window);
