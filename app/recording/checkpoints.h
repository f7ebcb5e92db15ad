// Checkpoints: the game's state after a frame as a recording keeps it (the state line and a digest
// of the wall), which frames a recording keeps it for, and the check of a recording's checkpoints
// while it is played back. Reads the game; changes nothing in it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/recording/key_script.h"

// The exit status of a run that met a checkpoint its game does not pass, the game's and the replay
// tool's alike: taken by neither for anything else.
constexpr int kCheckpointMismatch = 5;

// A recording keeps the state after every 60th frame (once a second of play) and after the frame
// the game ended in.
constexpr int32_t kFramesPerCheckpoint = 60;
bool IsCheckpointFrame(int32_t frame, FrameEnd end);

// The checkpoint of `game` after frame `frame`.
Checkpoint TakeCheckpoint(const Game& game, int32_t frame, FrameEnd end);

// A recording's checkpoints, each compared with the game's own state after the same frame.
class CheckpointCheck {
 public:
  CheckpointCheck() = default;
  explicit CheckpointCheck(std::vector<Checkpoint> recorded) : recorded_(std::move(recorded)) {}

  // Called after every frame of the run, in order. False, with `mismatch` set to one line naming
  // the frame and both states, when the recording has a checkpoint for this frame and the game's
  // state differs, or when the game ended in this frame and the recording still has a checkpoint to
  // come.
  bool AfterFrame(const Game& game, int32_t frame, FrameEnd end, std::string& mismatch);
  // How many checkpoints the run has passed.
  size_t passed() const { return next_; }

 private:
  std::vector<Checkpoint> recorded_;
  size_t next_ = 0;  // recorded_[next_] is the next to pass
};
