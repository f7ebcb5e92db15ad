// Checkpoints taken and checked. The wall goes into a checkpoint as a digest, not listed: a
// checkpoint a second costs a line of about 150 bytes, however deep the wall.
#include "app/recording/checkpoints.h"

#include <cstring>

#include "app/recording/state_line.h"

namespace {

// FNV-1a's steps in 64 bits, taken a 32-bit word at a time rather than a byte (four times fewer
// multiplications: the replay tool takes a checkpoint of up to 230 bricks every 60 frames), over
// each brick's fields, floats by their bits.
class WallDigest {
 public:
  void Add(uint32_t word) {
    hash_ ^= word;
    hash_ *= 0x100000001b3u;
  }
  void Add(int32_t value) { Add(static_cast<uint32_t>(value)); }
  void Add(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Add(bits);
  }
  std::string Hex() const {
    constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 0; i < 16; ++i)
      text[static_cast<size_t>(i)] = kHex[(hash_ >> (60 - 4 * i)) & 0xfu];
    return text;
  }

 private:
  uint64_t hash_ = 0xcbf29ce484222325u;
};

std::string WallOf(const BrickList& bricks) {
  WallDigest digest;
  for (int32_t i = 0; i < bricks.Count(); ++i) {
    const TBrick& b = bricks.At(i);
    for (const int32_t v : {b.x, b.y, b.r, b.g, b.b, static_cast<int32_t>(b.hit)}) digest.Add(v);
    for (const float v : {b.rotation, b.alpha, b.spin}) digest.Add(v);
  }
  return digest.Hex();
}

std::string Shown(const Checkpoint& c) {
  return c.state + " wall " + c.wall;
}

}  // namespace

bool IsCheckpointFrame(int32_t frame, FrameEnd end) {
  return frame % kFramesPerCheckpoint == 0 || end != FrameEnd::kGoOn;
}

Checkpoint TakeCheckpoint(const Game& game, int32_t frame, FrameEnd end) {
  Checkpoint checkpoint{frame, {}, WallOf(game.bricks)};
  AppendStateLine(checkpoint.state, game, frame, end, WallInLine::kLeftOut);
  checkpoint.state.pop_back();  // the line end
  return checkpoint;
}

bool CheckpointCheck::AfterFrame(const Game& game, int32_t frame, FrameEnd end,
                                 std::string& mismatch) {
  if (next_ == recorded_.size()) return true;
  const Checkpoint& recorded = recorded_[next_];
  if (recorded.frame == frame) {
    const Checkpoint played = TakeCheckpoint(game, frame, end);
    if (played.state != recorded.state || played.wall != recorded.wall) {
      mismatch = "frame " + std::to_string(frame) + " differs from the recording: recorded " +
                 Shown(recorded) + ", played " + Shown(played);
      return false;
    }
    next_ += 1;
    return true;
  }
  if (end == FrameEnd::kGoOn) return true;
  mismatch = "the game ended in frame " + std::to_string(frame) +
             ", before the recording's checkpoint of frame " + std::to_string(recorded.frame) +
             ": recorded " + Shown(recorded) + ", played " +
             Shown(TakeCheckpoint(game, frame, end));
  return false;
}
