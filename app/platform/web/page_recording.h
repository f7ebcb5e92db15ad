// The player's game in the page, kept as a recording while it is played: the desktop's writer
// (its header, every key event, a checkpoint every 60 frames and at the game's last frame) over a
// buffer in memory, whose bytes the page offers as "Download this game" once the game is over.
#pragma once
#include <cstdint>
#include <string>

#include "app/game.h"
#include "app/recording/recording.h"
#include "app/window.h"

class PageRecording {
 public:
  // From now on every key event the game's keyboard model takes in `window` is kept, with its turn.
  // The recording must stay where it is while the window plays.
  explicit PageRecording(Window& window);
  PageRecording(const PageRecording&) = delete;
  PageRecording& operator=(const PageRecording&) = delete;

  // After each frame, with the frame's end: its checkpoint where a recording keeps one.
  void AfterFrame(const Game& game, int32_t frame, FrameEnd end);
  // The recording so far: whole lines, ending on a checkpoint.
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;  // before the writer, which writes into it until it goes
  RecordingWriter writer_;
};
