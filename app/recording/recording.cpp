// Recording files, through the C library's files alone: on Windows a file stream or a filesystem
// path would bring the C++ library's locales into the exe. Written through a string of their own
// and handed to the file in one write a checkpoint, so a write that fails is seen at once with the
// system's reason.
#include "app/recording/recording.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "app/recording/checkpoints.h"
#include "app/platform/platform.h"
#include "app/quoted.h"

namespace {

// The system's reason for the last failure, after ": "; nothing when it gave none.
std::string Reason(int error) { return error != 0 ? std::string(": ") + std::strerror(error) : std::string(); }

}  // namespace

bool RecordingWriter::Create(const std::string& path, const RecordingHeader& header, std::string& error) {
  name_ = Quoted(path);
  errno = 0;
  file_ = platform::OpenFile(path, "wb");
  if (file_ == nullptr) {
    error = "cannot create the recording " + name_ + Reason(errno);
    return false;
  }
  // The text is gathered in pending_ already: each flush is one write of whole lines.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  pending_ = PrintHeader(header) + '\n';
  Flush();
  if (failed_) {
    error = TakeFailure();
    return false;
  }
  return true;
}

void RecordingWriter::Event(const KeyEvent& event) {
  if (!Writing()) return;
  pending_ += PrintEvent(event);
  pending_ += '\n';
}

void RecordingWriter::AfterFrame(const Game& game, int32_t frame, FrameEnd end) {
  if (!Writing() || !IsCheckpointFrame(frame, end)) return;
  pending_ += PrintCheckpoint(TakeCheckpoint(game, frame, end));
  pending_ += '\n';
  lastCheckpoint_ = frame;
  // The file ends on a checkpoint after every write, so a game killed at any moment leaves a
  // recording that proves itself to there.
  Flush();
}

void RecordingWriter::Finish(const Game& game, int32_t frame, FrameEnd end) {
  if (!Writing()) return;
  if (frame > 0 && lastCheckpoint_ != frame) {
    pending_ += PrintCheckpoint(TakeCheckpoint(game, frame, end));
    pending_ += '\n';
    lastCheckpoint_ = frame;
  }
  Flush();
}

std::string RecordingWriter::TakeFailure() { return std::exchange(failure_, std::string()); }

RecordingWriter::~RecordingWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void RecordingWriter::Flush() {
  if (!Writing()) return;
  errno = 0;
  const bool written = std::fwrite(pending_.data(), 1, pending_.size(), file_) == pending_.size() &&
                       std::fflush(file_) == 0;
  pending_.clear();
  if (written) return;
  failed_ = true;
  failure_ = "cannot write the recording " + name_ + Reason(errno);
}
