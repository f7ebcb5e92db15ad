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
  // Opens the window at (32, 32) and starts the frame schedule and the keyboard model. Throws
  // RuntimeError with a one-line reason when the window or its GL context cannot be made.
  void OpenWindow(int32_t width, int32_t height, int32_t frameRate);
  // Clears and shows both buffers of the freshly opened window, so it is black until the first
  // frame; needs the canvas made for its context.
  void ShowBlack(Canvas& canvas);
  // Sleeps until the next tick of the frame schedule, then shows the back buffer.
  void PresentFrame();
  // Blocks for `ms` milliseconds without processing messages; negative returns at once.
  void Wait(int32_t ms);

  bool KeyHeld(int32_t code) override;
  int32_t KeyPresses(int32_t code) override;

 private:
  std::string caption_;
  Keyboard keyboard_;
  FrameSchedule schedule_;
};
