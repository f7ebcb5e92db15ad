// The window layer over the platform seam: the game's OpenWindow, PresentFrame, wait and keyboard
// queries, and the turn of every key event. Messages are processed only inside the two keyboard
// queries.
#include "app/window.h"

#include <limits>

#include "app/platform/platform.h"
#include "draw/draw.h"
#include "draw/runtime_error.h"

namespace {
constexpr int32_t kWindowLeft = 32;
constexpr int32_t kWindowTop = 32;
}  // namespace

Window::Window() {
  // Events taken while the window opens come before the model starts and are wiped with it: no
  // turn of the game's, nothing to record.
  keyboard_.SetListener([this](EventKind kind, int32_t code) {
    if (sink_ && frame_ > 0) sink_(KeyEvent{frame_, query_, kind, code});
  });
}

void Window::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  platform::SetCaption(caption_);
}

void Window::OpenWindow(int32_t width, int32_t height, int32_t frameRate) {
  const platform::WindowRequest wanted{caption_.c_str(), width,  height,      kWindowLeft,
                                       kWindowTop,       scale_, fullScreen_, keys_};
  std::string error;
  if (!platform::OpenWindow(wanted, error)) throw RuntimeError(error);
  schedule_.Start(frameRate, platform::Milliseconds(), speed_);
  frameMs_ = 100000 / (frameRate * speed_);
  // Whatever was typed before the window opened is not the player's input to the game.
  TakeMessages();
  keyboard_.ReleaseAll();
  player_.ReleaseAll();
}

void Window::FitCanvas(Canvas& canvas) {
  const platform::PixelSize drawable = platform::DrawableSize();
  canvas.SetDrawable(platform::ShownScale(), drawable.width, drawable.height);
}

void Window::ShowBlack(Canvas& canvas) {
  FitCanvas(canvas);
  for (int buffer = 0; buffer < 2; ++buffer) {
    ClearFrame(canvas);
    Show();
  }
}

void Window::PresentFrame(Canvas& canvas) {
  // A software renderer rasterises on the same cores the wake-up needs: done now, the frame is
  // ready before the sleep and the swap at the tick is only a copy. The same goes for enlarging it.
  EnlargeFrame(canvas);
  FinishDrawing(canvas);
  // The wake-up is at the tick itself, not "so many ms from now": a relative sleep would land
  // anywhere in the millisecond after the tick, as the clock's reading was late by a fraction.
  if (schedule_.Advance(platform::Milliseconds()) > 0) platform::SleepUntil(schedule_.nextFrame());
  Show();
  // A window moved to a monitor of another scale (Windows), or one that went full screen or came
  // back (F11), has resized its drawable while the frame was drawn: that frame is shown as drawn,
  // the next one for the new size.
  FitCanvas(canvas);
}

void Window::Wait(int32_t ms) {
  if (ms > 0) platform::SleepUntil(platform::Milliseconds() + static_cast<uint32_t>(ms));
}

void Window::GameOver(int status) {
  platform::GameOver(status);
}

void Window::Show() {
  std::string error;
  if (platform::SwapBuffers(error)) {
    failedSwaps_ = 0;
    return;
  }
  if (++failedSwaps_ >= kFailedSwapsToGiveUp) throw RuntimeError(error);
}

bool Window::KeyHeld(int32_t code) {
  TakeMessages();
  return keyboard_.Held(code);
}

int32_t Window::KeyPresses(int32_t code) {
  TakeMessages();
  return keyboard_.TakePresses(code);
}

void Window::BeginFrame() {
  // 2^31 - 1 frames are 414 days of play, the last frame a script can name; the count stops there
  // rather than overflow.
  if (frame_ < std::numeric_limits<int32_t>::max()) frame_ += 1;
  query_ = 0;
}

void Window::PlayKeys(ScriptedKeys keys) {
  script_ = std::move(keys);
}

void Window::AwaitPlayerEscape() {
  // Nothing is drawn or swapped: the front buffer keeps the last frame.
  for (;;) {
    platform::PumpMessages(player_);
    if (player_.TakePresses(kKeyEscape) > 0) return;
    Wait(frameMs_);
  }
}

void Window::TakeMessages() {
  query_ += 1;
  if (!script_) {
    platform::PumpMessages(keyboard_);
    return;
  }
  // The window still answers the system, and the player's keys are still heard, but only the
  // script moves the game.
  platform::PumpMessages(player_);
  script_->DeliverUpTo(frame_, query_, keyboard_);
}
