// The frame's placement in the work area. Knows no platform.
#include "app/platform/win32/work_area.h"

#include <algorithm>

namespace {
// How far to move back along one axis: the overhang past the far edge, at most the room before
// the near edge, never negative.
int32_t MoveBack(int32_t nearEdge, int32_t farEdge, int32_t workNear, int32_t workFar) {
  const int32_t overhang = farEdge - workFar;
  const int32_t room = nearEdge - workNear;
  return std::max(0, std::min(overhang, room));
}
}  // namespace

ScreenRect KeepFrameInWorkArea(ScreenRect frame, const ScreenRect& work) {
  const int32_t left = MoveBack(frame.left, frame.right, work.left, work.right);
  const int32_t up = MoveBack(frame.top, frame.bottom, work.top, work.bottom);
  return {frame.left - left, frame.top - up, frame.right - left, frame.bottom - up};
}

ScreenRect KeepCaptionInWorkArea(ScreenRect frame, const ScreenRect& work) {
  ScreenRect kept = KeepFrameInWorkArea(frame, work);
  const int32_t down = std::max(0, work.top - kept.top);
  kept.top += down;
  kept.bottom += down;
  return kept;
}
