// The page around the game: its status line, the console, and the event that tells the page's
// scripts a frame is on the canvas, the link to the game just played, the canvas's size. Each call
// reaches the page's scripts, orvanta-page.js, orvanta-share.js and orvanta-fit.js.
#pragma once
#include <cstdint>
#include <string>

namespace page {

// One line under the canvas, in place of the previous one ("" clears it).
void ShowLine(const std::string& text);
// A line the player must see instead of the game: on the page (the canvas hidden) and as an
// error in the console.
void ShowError(const std::string& line);
// One line to the console as it is (the state lines of a trace).
void Log(const std::string& line);
// Frame `frame` is on the canvas: the page dispatches "orvanta-frame" on it, with the frame number
// as the event's detail, while the canvas still holds that frame.
void FramePresented(int32_t frame);
// The size the page shows the canvas at, in device pixels (orvanta-fit.js fits it to the window).
double ShownWidth();
double ShownHeight();
// The canvas's buffer has a new size: the page decides again whether it is shown pixelated.
void CanvasSized();
// The player's game just over, as a recording: the page's link downloads these bytes.
void OfferGame(const std::string& recording);
// What plays now, for the page's end button: "game" (the player's), "watch" (a recording or a
// script), "" (nothing: the end line shows).
void ShowPlaying(const char* what);
// A file the player picked or dropped cannot be played: `line` is the reader's verdict, which the
// page words for a player, as the status line (followed by `after`) and in the console.
void Refuse(const std::string& name, const std::string& line, const std::string& after);
// The status panel's numbers changed: the page's screen reader line says them.
void TellStatus(int32_t score, int32_t lives, int32_t level);

}  // namespace page
