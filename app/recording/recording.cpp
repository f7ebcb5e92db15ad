// Recording files, through the C library's files alone: on Windows a file stream or a filesystem
// path would bring the C++ library's locales into the exe. Written through a string of their own
// and handed to the file in one write a checkpoint, so a write that fails is seen at once with the
// system's reason, and a short one is cut back to the last checkpoint.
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

class FileSink : public RecordingSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {
    // The writer gathers whole lines itself: each write goes to the system at once.
    std::setvbuf(file_, nullptr, _IONBF, 0);
  }
  ~FileSink() override { std::fclose(file_); }
  size_t Write(std::string_view bytes, int& error) override {
    errno = 0;
    const size_t wrote = std::fwrite(bytes.data(), 1, bytes.size(), file_);
    error = errno;
    return wrote;
  }
  bool CutTo(int64_t size) override { return platform::CutFile(file_, size); }
  bool Gone() override { return platform::FileRemoved(file_); }

 private:
  std::FILE* file_;
};

}  // namespace

size_t MemorySink::Write(std::string_view bytes, int&) {
  bytes_.append(bytes);
  return bytes.size();
}

bool MemorySink::CutTo(int64_t size) {
  bytes_.resize(static_cast<size_t>(size));
  return true;
}

std::string FileFailureReason(const std::string& why) {
  return why.empty() ? why : ": " + why;
}
std::string FileFailureReason(int error) {
  return error != 0 ? FileFailureReason(std::strerror(error)) : std::string();
}

bool RecordingWriter::Create(const std::string& path, const RecordingHeader& header,
                             std::string& error) {
  errno = 0;
  std::string why;
  std::FILE* file = platform::CreateNewFile(path, why);
  if (file == nullptr) {
    error = "cannot create the recording " + Quoted(path) +
            (errno == EEXIST
                 ? std::string(": something is there already (a recording goes to a new file)")
                 : FileFailureReason(why));
    return false;
  }
  if (Start(std::make_unique<FileSink>(file), path, header, error)) return true;
  // Not even the header went in (a full disk): the file made is no recording, and left behind it
  // would refuse the next try as "something is there already".
  sink_.reset();
  platform::RemoveFile(path);
  return false;
}

bool RecordingWriter::Start(std::unique_ptr<RecordingSink> sink, const std::string& name,
                            const RecordingHeader& header, std::string& error) {
  sink_ = std::move(sink);
  name_ = Quoted(name);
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

void RecordingWriter::AddCheckpoint(const Checkpoint& checkpoint) {
  pending_ += PrintCheckpoint(checkpoint);
  pending_ += '\n';
  lastCheckpoint_ = checkpoint.frame;
  held_.reset();
}

void RecordingWriter::AfterFrame(const Game& game, int32_t frame, FrameEnd end) {
  if (!Writing()) return;
  if (!IsCheckpointFrame(frame, end)) {
    if (holdEveryFrame_) {
      held_ = TakeCheckpoint(game, frame, end);
      heldAt_ = pending_.size();
    }
    return;
  }
  AddCheckpoint(TakeCheckpoint(game, frame, end));
  Flush();
}

void RecordingWriter::Finish(const Game& game, int32_t frame, FrameEnd end) {
  if (!Writing()) return;
  if (frame > 0 && lastCheckpoint_ != frame) AddCheckpoint(TakeCheckpoint(game, frame, end));
  Flush();
}

void RecordingWriter::WriteHeld() {
  if (!Writing() || !held_) return;
  // Keys of a frame cut short came after the last whole frame; no checkpoint could follow them.
  pending_.resize(heldAt_);
  AddCheckpoint(*held_);
  Flush();
}

std::string RecordingWriter::TakeFailure() {
  return std::exchange(failure_, std::string());
}

RecordingWriter::~RecordingWriter() {
  WriteHeld();
}

void RecordingWriter::Fail(const std::string& line) {
  failed_ = true;
  failure_ = line;
  pending_.clear();
}

void RecordingWriter::Flush() {
  if (!Writing() || pending_.empty()) return;
  int error = 0;
  const size_t wrote = sink_->Write(pending_, error);
  if (wrote == pending_.size()) {
    written_ += static_cast<int64_t>(wrote);
    writtenThrough_ = lastCheckpoint_;
    pending_.clear();
    // A removed file takes every write and keeps none: seen here, once a second.
    if (sink_->Gone())
      Fail("the recording " + name_ + " is no longer on the disk (removed, or its folder)");
    return;
  }
  // A short write (a full disk) ends the file inside a line: it is cut back to where this write
  // began, the end of its last checkpoint, so it still proves the game to there.
  const bool cut = wrote == 0 || sink_->CutTo(written_);
  const std::string held =
      written_ == 0 ? ""
                    : " (it holds the game up to frame " + std::to_string(writtenThrough_) + ")";
  Fail("cannot write the recording " + name_ + FileFailureReason(error) +
       (cut ? held : " (its last line is cut short)"));
}
