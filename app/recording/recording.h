// Recordings as files: written as the game goes (the header, every key event at its turn, the
// checkpoints), read whole and checked line by line before anything runs. File names are UTF-8 and
// opened through the platform, so on Windows too any name opens. Knows no window; the callers hand
// over the events and the clock.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/recording/key_script.h"

// The last frame a recording plays: the later of its last checkpoint and its last event (0 when it
// has neither). A complete recording's last checkpoint is the frame its game ended in; a recording
// cut off (the game was killed, or the replay tool's --frames stopped it) ends there too. None for
// a script that is no recording: it plays until its game ends.
std::optional<int32_t> RecordingEnd(const std::vector<KeyEvent>& events, const RecordingLines& recording);

// Feeds the lines of `file` to `parser` until its end, a bad line or a read error. Returns 0 (the
// parser has the verdict on the lines), or the errno of the failed read: a folder, say, opens on
// some systems and fails only when read.
int FeedLines(std::FILE* file, ScriptParser& parser);

// Reads the recording (or plain key script) at `path` as strictly as the replay tool reads a
// script. False with `error` one line naming the file and what is wrong; nothing is to run then.
bool ReadRecording(const std::string& path, std::vector<KeyEvent>& events, RecordingLines& recording,
                   std::string& error);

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
  // After frame `frame`: its checkpoint when a recording keeps one there. What is written goes to
  // the file once a second by the clock reading `nowMs`, and when the game has ended: a game
  // killed loses at most its last second.
  void AfterFrame(const Game& game, int32_t frame, FrameEnd end, uint32_t nowMs);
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
  std::optional<uint32_t> lastFlush_;
  int32_t lastCheckpoint_ = 0;
  bool failed_ = false;
  std::string failure_;  // not yet taken
};
