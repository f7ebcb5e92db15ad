// The window's scale and where its client area goes at that scale. Pure arithmetic on sizes the
// platforms measure (the display's scale, the work area, the frame's borders); no OS call. The
// game's frame stays width x height; the platforms show it s times as large (draw/shown_size.h): a
// whole number k (ChooseScale), or any scale the client area can take in its exact shape
// (FitWindow).
#pragma once
#include <cstdint>
#include <string>

// How far the window's frame reaches beyond the client area on each side: borders, and the caption
// at the top. All 0 where no frame is known (no window manager, or not yet mapped).
struct FrameInsets {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const FrameInsets&) const = default;
};

// The largest display scale taken as it is: a setting beyond it (Xft.dpi mistyped as 9600, say)
// is treated as this before the window is fitted, so no size overflows.
constexpr int32_t kLargestDisplayScale = 8;

struct ScaleQuestion {
  double displayScale =
      1.0;              // the display's own: DPI / 96, an output's scale, a device pixel ratio
  double wanted = 0.0;  // from the player (--scale): 1 and above; 0 for the display's own
  int32_t width = 0;    // the game's frame, pixels
  int32_t height = 0;
  int32_t workWidth = 0;  // the work area (the screen less taskbars and panels), pixels
  int32_t workHeight = 0;
  FrameInsets frame;
};

// k: `wanted` (its whole part), or else the display's scale rounded to the nearest whole number
// (1.5 gives 2); then lowered until the whole window, a client area of width*k x height*k with its
// frame, fits the work area; never below 1.
int32_t ChooseScale(const ScaleQuestion& question);

struct ClientCorner {
  int32_t x = 0, y = 0;
  bool operator==(const ClientCorner&) const = default;
};

// Where the client area's top-left corner goes, from the work area's top-left: (left, top) times k,
// or further right or down where the frame's left border or its caption would not fit before it.
// So the frame's top-left corner is never left of or above the work area's.
ClientCorner CornerAtScale(int32_t left, int32_t top, double scale, const FrameInsets& frame);

// `corner` moved up and left as far as needed for a client area of width x height with its frame
// to end inside the work area (the question's); never so far that the frame's left or top border
// leaves it. A window fitted by FitWindow may fill the work area, leaving no room for the offset.
ClientCorner KeepOnWorkArea(ClientCorner corner, int32_t width, int32_t height,
                            const ScaleQuestion& question);

// The client area at a scale whole or not. It keeps the frame's shape exactly: width / g by
// height / g pixels times n, g their greatest common divisor (200 for 800 x 600: steps of 4 x 3),
// so the scale is n / g.
struct WindowFit {
  int32_t width = 0, height = 0;  // the client area, pixels
  double scale = 1.0;             // n / g: width / the frame's width
  double asked =
      1.0;  // `wanted`, or else the display's scale, taken from 1 to kLargestDisplayScale
  bool lowered = false;  // the asked scale did not fit the work area
};

// The scale asked for (`wanted`, or else the display's own; a missing or broken one, or one below
// 1, is 1), to the nearest step; then lowered to the largest step whose client area fits the work
// area with its frame; never below 1.
WindowFit FitWindow(const ScaleQuestion& question);

// `fit` (FitWindow's answer to `question`) where a client area must be a whole number of units of
// `unit` pixels each way (a Wayland window: its size is set in the compositor's logical units, each
// the output's scale in pixels, 2 or 1.5 alike): the largest step at or below it that is, never
// below scale 1 (there the smallest step above it that is). `lowered` stays FitWindow's: the work
// area's say.
WindowFit InWholeUnits(const ScaleQuestion& question, WindowFit fit, double unit);

// One line for standard error where the window manager holds the window at heldWidth x heldHeight
// pixels, smaller than the fit asked of it (a screen too short for it, a tile): what is shown in
// it, `shown` (draw/picture_place.h), the frame being frameWidth pixels wide, and why.
std::string HeldNote(int32_t heldWidth, int32_t heldHeight, const WindowFit& fit,
                     int32_t shownWidth, int32_t shownHeight, int32_t frameWidth);

// One line for standard error where the fit was lowered: what was asked, what is shown and why.
// Empty where it was not.
std::string LoweredNote(const ScaleQuestion& question, const WindowFit& fit);
