// What the page's loop asks of the web platform beyond the platform seam. The browser gives the
// game frames through requestAnimationFrame, so the seam's sleep only notes its wake-up tick and
// the loop runs nothing until then; for checking a long recording the clock can instead be one that
// only moves when the game sleeps, as the replay tool's does.
#pragma once

namespace web {

// Whether the tick of the last platform::SleepUntil is still to come.
bool Sleeping();
// From now on the clock is virtual: it starts at 0, a sleep moves it to its tick at once, and
// nothing waits for real time.
void UseVirtualClock();
// Gives the canvas's buffer the whole-number enlargement of the size the page now shows it at, if
// that has changed since (a resize, a rotation, a zoom, full screen): true when it has, and the
// game's canvas must take the new scale (platform::ShownScale) before its next frame. Resizing the
// buffer clears it, so this comes only just before a frame is drawn.
bool FitCanvas();
// Whether the canvas's buffer follows the pace from the next frame on: where the frames come late
// (software rendering, a large screen) it steps down, towards the frame's own size, and tries the
// sharper one again now and then; `tell` prints each such change to the console. Off, the buffer
// is the frame enlarged by the whole number for the shown size, whatever the pace. `frameRate`: the
// frames a second the game is to come at (60, or fewer at a lower speed), which is the pace kept.
void WatchPace(bool adapt, bool tell, double frameRate);

}  // namespace web
