// Recordings written as the game goes: the header, every key event at its turn, the checkpoints.
// File names are UTF-8 and opened through the platform, so on Windows too any name opens. Knows no
// window; the callers hand over the events. (script_loader.h reads them.)
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/recording/key_script.h"

class RecordingWriter {
 public:
  RecordingWriter() = default;
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;
  ~RecordingWriter();

  // Makes the file at `path` (emptying one that is there) and writes the header to it. False with
  // `error` one line naming the file and why.
  bool Create(const std::string& path, const RecordingHeader& header, std::string& error);
  // One event as the game's keyboard model took it.
  void Event(const KeyEvent& event);
  // After frame `frame`: its checkpoint when a recording keeps one there (every 60 frames, and the
  // frame the game ended in), and with it all that was written to the file: a game killed loses
  // at most its last second.
  void AfterFrame(const Game& game, int32_t frame, FrameEnd end);
  // The run stops after frame `frame`: its checkpoint unless it has one, and all to the file.
  void Finish(const Game& game, int32_t frame, FrameEnd end);
  // Whether it writes: a file was made and no write has failed. A writer that does not takes
  // every call without doing anything.
  bool Writing() const { return file_ != nullptr && !failed_; }
  // The first failure to write, once: one line naming the file and why; empty when there is none
  // (new). Nothing more is written after a failure.
  std::string TakeFailure();

 private:
  void Flush();

  std::FILE* file_ = nullptr;
  std::string name_;     // quoted, for error lines
  std::string pending_;  // written, not yet in the file
  int32_t lastCheckpoint_ = 0;
  bool failed_ = false;
  std::string failure_;  // not yet taken
};
