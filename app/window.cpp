// The window layer over the platform seam: the game's OpenWindow, PresentFrame, wait and keyboard
// queries. Messages are processed only inside the two keyboard queries.
#include "app/window.h"

#include "app/platform.h"
#include "draw/draw.h"
#include "draw/runtime_error.h"

namespace {
constexpr int32_t kWindowLeft = 32;
constexpr int32_t kWindowTop = 32;
}  // namespace

void Window::OpenWindow(int32_t width, int32_t height, int32_t frameRate) {
  const platform::WindowRequest wanted{caption_.c_str(), width, height, kWindowLeft, kWindowTop};
  std::string error;
  if (!platform::OpenWindow(wanted, error)) throw RuntimeError(error);
  schedule_.Start(frameRate, platform::Milliseconds());
  // Whatever was typed before the window opened is not the player's input to the game.
  platform::PumpMessages(keyboard_);
  keyboard_.ReleaseAll();
}

void Window::ShowBlack(Canvas& canvas) {
  for (int buffer = 0; buffer < 2; ++buffer) {
    ClearFrame(canvas);
    platform::SwapBuffers();
  }
}

void Window::PresentFrame() {
  Wait(schedule_.Advance(platform::Milliseconds()));
  platform::SwapBuffers();
}

void Window::Wait(int32_t ms) {
  if (ms > 0) platform::Sleep(ms);
}

bool Window::KeyHeld(int32_t code) {
  platform::PumpMessages(keyboard_);
  return keyboard_.Held(code);
}

int32_t Window::KeyPresses(int32_t code) {
  platform::PumpMessages(keyboard_);
  return keyboard_.TakePresses(code);
}
