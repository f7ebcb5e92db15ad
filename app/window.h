// The window layer the game uses: OpenWindow, PresentFrame, the keyboard queries and the wait.
// Built on the platform seam, the keyboard model and the frame schedule; it owns those two and
// draws nothing itself except the black of a freshly opened window.
#pragma once
#include <cstdint>
#include <string>

#include "app/keyboard.h"
#include "app/pacing.h"
#include "objects/keys.h"

class Canvas;

class Window final : public KeyQueries {
 public:
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  // The scale the player asked for (--scale), 0 for the display's own; before OpenWindow.
  void SetScale(int32_t scale) { scale_ = scale; }
  // Opens the window at (32, 32) times its scale from the work area's top-left and starts the frame schedule and the keyboard model. Throws
  // RuntimeError with a one-line reason when the window or its GL context cannot be made.
  void OpenWindow(int32_t width, int32_t height, int32_t frameRate);
  // Fits the canvas made for the freshly opened window's context to its drawable (the window's
  // scale), then clears and shows both buffers, so the window is black until the first frame.
  void ShowBlack(Canvas& canvas);
  // Finishes the drawing on `canvas` (enlarged to the window's scale), sleeps until the next tick
  // of the frame schedule, then shows the back buffer; a new scale of the window's takes effect
  // from the next frame. Throws RuntimeError when the system has refused to show frames for
  // kFailedSwapsToGiveUp frames in a row.
  void PresentFrame(Canvas& canvas);
  // Blocks for `ms` milliseconds without processing messages; negative returns at once.
  void Wait(int32_t ms);

  // Two seconds of frames. One refused swap can be a hiccup (a display mode switch); a lost
  // device or session refuses every one, and the game would run on behind a frozen picture.
  static constexpr int32_t kFailedSwapsToGiveUp = 120;

  bool KeyHeld(int32_t code) override;
  int32_t KeyPresses(int32_t code) override;

 private:
  void Show();

  std::string caption_;
  int32_t scale_ = 0;
  Keyboard keyboard_;
  FrameSchedule schedule_;
  int32_t failedSwaps_ = 0;  // swaps refused in a row
};
