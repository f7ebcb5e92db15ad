// The window layer the game uses: OpenWindow, PresentFrame, the keyboard queries and the wait.
// Built on the platform seam, the keyboard model and the frame schedule; it owns those two, counts
// the frames and the keyboard queries within each (the turn a key event is taken in, "F.Q"), and
// draws nothing itself except the black of a freshly opened window.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/input/key_choice.h"
#include "app/input/key_event.h"
#include "app/input/scripted_keys.h"
#include "app/keyboard.h"
#include "app/pacing.h"
#include "objects/keys.h"

class Canvas;

class Window final : public KeyQueries {
 public:
  Window();
  // The keyboard model tells this window of its events, so the window stays where it was made.
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The window's caption; empty before OpenWindow: the game's own (kCaption). Once the window is
  // open, the system's caption changes with it.
  void SetCaption(std::string caption);
  const std::string& caption() const { return caption_; }
  // The scale the player asked for (--scale), 0 for the display's own; before OpenWindow.
  void SetScale(double scale) { scale_ = scale; }
  // Whether the window goes full screen as it opens (--fullscreen); before OpenWindow. F11 toggles
  // it either way (platform::PumpMessages).
  void SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
  // The keys that play the game's four (--keys); before OpenWindow, which hands them to the
  // platform. A key script's keys are the game's own already and never go through them.
  void SetKeys(const KeyChoice& keys) { keys_ = keys; }
  // The game's speed in percent of its frame rate (--speed, 50 to 100; outside 1..100, full
  // speed); before OpenWindow. The frames are the same at any speed, only further apart.
  void SetSpeed(int32_t speed) { speed_ = speed >= 1 && speed <= 100 ? speed : 100; }
  int32_t speed() const { return speed_; }
  // Opens the window at (32, 32) times its scale from the work area's top-left and starts the frame
  // schedule and the keyboard model. Throws RuntimeError with a one-line reason when the window or
  // its GL context cannot be made.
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
  // The game has ended with exit status `status`, whatever comes after (the last ball's wait, the
  // window closing): a display that goes away from now on takes nothing from it
  // (platform::GameOver).
  void GameOver(int status);

  // Two seconds of frames. One refused swap can be a hiccup (a display mode switch); a lost
  // device or session refuses every one, and the game would run on behind a frozen picture.
  static constexpr int32_t kFailedSwapsToGiveUp = 120;

  bool KeyHeld(int32_t code) override;
  int32_t KeyPresses(int32_t code) override;

  // The frame loop begins its next pass: frames count from 1, and the keyboard queries of each
  // from 1 again.
  void BeginFrame();
  int32_t frame() const { return frame_; }

  // From now on the game's keys come from `keys`, each at the turn it names, as a recording is
  // played back; the system's own key events go to a keyboard of the player's, which the game
  // never asks (only whoever watches, for the Escape that ends the watching).
  void PlayKeys(ScriptedKeys keys);
  // The player's presses of `code` since the previous call, while keys come from a script.
  int32_t TakePlayerPresses(int32_t code) { return player_.TakePresses(code); }
  // While keys come from a script that has ended: the last frame stays up, the window answering the
  // system a frame's time apart, until the player presses Escape.
  void AwaitPlayerEscape();

  // Hands `sink` every event the game's keyboard model takes from frame 1 on, with its turn: what
  // a recording keeps. Empty: nobody.
  void RecordKeys(std::function<void(const KeyEvent&)> sink) { sink_ = std::move(sink); }

 private:
  void Show();
  // The canvas follows the drawable: its size now, and the window's scale.
  static void FitCanvas(Canvas& canvas);
  // One keyboard query's turn: its messages, or its scripted events, reach the keyboard model.
  void TakeMessages();

  std::string caption_;
  double scale_ = 0.0;       // asked for by the player (--scale); 0: the display's own
  bool fullScreen_ = false;  // --fullscreen
  KeyChoice keys_;           // --keys
  int32_t speed_ = 100;      // --speed
  Keyboard keyboard_;        // the game's
  Keyboard player_;          // the player's own, while the game's keys come from a script
  std::optional<ScriptedKeys> script_;
  std::function<void(const KeyEvent&)> sink_;
  int32_t frame_ = 0;  // the pass of the frame loop; 0 until the first
  int32_t query_ = 0;  // keyboard queries made in this pass so far
  FrameSchedule schedule_;
  int32_t failedSwaps_ = 0;  // swaps refused in a row
  int32_t frameMs_ = 0;      // a frame's time, once the window is open
};
