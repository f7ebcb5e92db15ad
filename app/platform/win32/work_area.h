// Where the window's frame goes on the desktop: inside the work area (the screen less the
// taskbar and docked bars) as far as it fits, its caption always on it. Pure rectangle arithmetic;
// no OS call here. Where the client area's corner goes at the window's scale, further in where the
// caption needs the room, is app/window_scale.h's CornerAtScale: placed from there, the frame
// starts inside the work area at every DPI.
#pragma once
#include <cstdint>

struct ScreenRect {
  int32_t left, top, right, bottom;  // right and bottom exclusive
  bool operator==(const ScreenRect&) const = default;
};

// Moves `frame` left by as much as it reaches past the work area's right edge and up by as much
// as it reaches past its bottom, but never so far that its left or top edge leaves the work area:
// the caption and the frame's top-left corner stay where the player can reach them. A frame that
// already starts left of or above the work area is not moved that way, nor ever moved right or
// down.
ScreenRect KeepFrameInWorkArea(ScreenRect frame, const ScreenRect& work);
// As KeepFrameInWorkArea, and then a frame whose top edge is above the work area is moved down onto
// it, so the caption is on the work area (the window after a change of DPI, placed where Windows
// suggests). Its other edges are as KeepFrameInWorkArea leaves them.
ScreenRect KeepCaptionInWorkArea(ScreenRect frame, const ScreenRect& work);
