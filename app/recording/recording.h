// Recordings written as the game goes: the header, every key event at its turn, the checkpoints.
// File names are UTF-8 and opened through the platform, so on Windows too any name opens. Knows no
// window; the callers hand over the events. (script_loader.h reads them.)
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "app/recording/key_script.h"

// ": " and the system's reason, for the end of a line about a recording's file that failed; nothing
// when the system gave none (an empty text, errno 0). The writer and the reader end their lines
// alike.
std::string FileFailureReason(const std::string& why);
std::string FileFailureReason(int error);

// Where a recording's bytes go: a file, a buffer in memory (the page's), or in the tests a buffer
// that fills up like a disk.
class RecordingSink {
 public:
  virtual ~RecordingSink() = default;
  // Writes `bytes`; returns how many it took, and when not all, the system's reason in `error`.
  virtual size_t Write(std::string_view bytes, int& error) = 0;
  // Cuts what was written back to its first `size` bytes; false when it cannot.
  virtual bool CutTo(int64_t size) = 0;
  // Whether what it writes to is gone (the file removed, or its folder), so writes reach nothing.
  virtual bool Gone() = 0;
};

// A sink in memory, which takes every write whole: the page's recording of the player's game.
class MemorySink : public RecordingSink {
 public:
  explicit MemorySink(std::string& bytes) : bytes_(bytes) {}
  size_t Write(std::string_view bytes, int& error) override;
  bool CutTo(int64_t size) override;
  bool Gone() override { return false; }

 protected:
  std::string& bytes_;
};

class RecordingWriter {
 public:
  RecordingWriter() = default;
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;
  // Writes what it holds (WriteHeld): leaving by an exception loses nothing a whole frame made.
  ~RecordingWriter();

  // Makes the file at `path`, which must not be there yet (nothing is overwritten, and a FIFO or a
  // device is no file to record into), and writes the header to it. False with `error` one line
  // naming the file and why; a file made whose header could not be written is removed again.
  bool Create(const std::string& path, const RecordingHeader& header, std::string& error);
  // The same into `sink`, its name `name` as error lines show it.
  bool Start(std::unique_ptr<RecordingSink> sink, const std::string& name,
             const RecordingHeader& header, std::string& error);
  // Keeps the state after every frame (2.8 µs a frame at the deepest wall), so that a game ended
  // any way at all ends its file on its last whole frame: its keys and that frame's checkpoint.
  void HoldEveryFrame() { holdEveryFrame_ = true; }
  // One event as the game's keyboard model took it.
  void Event(const KeyEvent& event);
  // After frame `frame`: its checkpoint when a recording keeps one there (every 60 frames, and the
  // frame the game ended in), and with it all that was written to the file: a game killed loses
  // at most its last second, and the file ends on a checkpoint after every write.
  void AfterFrame(const Game& game, int32_t frame, FrameEnd end);
  // The run stops after frame `frame`: its checkpoint unless it has one, and all to the file.
  void Finish(const Game& game, int32_t frame, FrameEnd end);
  // The game ends by a way that skips Finish (an exception, the display lost, the session ending):
  // with HoldEveryFrame, the keys up to the last whole frame and its checkpoint go to the file;
  // without, nothing more (keys that no checkpoint follows would prove nothing). Once.
  void WriteHeld();
  // Whether it writes: a file was made and no write has failed. A writer that does not takes
  // every call without doing anything.
  bool Writing() const { return sink_ != nullptr && !failed_; }
  // The first failure to write, once: one line naming the file and why; empty when there is none
  // (new). Nothing more is written after a failure.
  std::string TakeFailure();

 private:
  void AddCheckpoint(const Checkpoint& checkpoint);
  void Flush();
  void Fail(const std::string& line);

  std::unique_ptr<RecordingSink> sink_;
  std::string name_;     // quoted, for error lines
  std::string pending_;  // written, not yet in the file
  int64_t written_ = 0;  // bytes in the file, every one of them in whole lines
  int32_t lastCheckpoint_ = 0;
  int32_t writtenThrough_ = 0;  // the last checkpoint in the file
  bool holdEveryFrame_ = false;
  std::optional<Checkpoint> held_;  // the state after the last whole frame, not yet written
  size_t heldAt_ = 0;               // pending_'s length at that frame's end
  bool failed_ = false;
  std::string failure_;  // not yet taken
};
