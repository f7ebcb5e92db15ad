// Recording files. Written through a string of their own and handed to the file in one write a
// second, so a write that fails is seen at once with the system's reason.
#include "app/recording.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "app/checkpoints.h"
#include "app/quoted.h"

namespace {

constexpr uint32_t kFlushEveryMs = 1000;

// UTF-8 bytes as a path: on Windows the wide name the system takes, so any name the command line
// can hold opens; elsewhere the bytes as they are.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The system's reason for the last failure, after ": "; nothing when it gave none.
std::string Reason(int error) { return error != 0 ? std::string(": ") + std::strerror(error) : std::string(); }

}  // namespace

std::optional<int32_t> RecordingEnd(const std::vector<KeyEvent>& events, const RecordingLines& recording) {
  if (!recording.header) return std::nullopt;
  int32_t end = recording.checkpoints.empty() ? 0 : recording.checkpoints.back().frame;
  for (const KeyEvent& event : events) end = std::max(end, event.frame);
  return end;
}

bool ReadRecording(const std::string& path, std::vector<KeyEvent>& events, RecordingLines& recording,
                   std::string& error) {
  const std::string name = Quoted(path);
  std::ifstream file;
  errno = 0;
  try {
    file.open(PathOf(path), std::ios::binary);
  } catch (const std::exception&) {  // a name that is no UTF-8 where the system wants UTF-16
    errno = EINVAL;
  }
  if (!file.is_open()) {
    error = "cannot read the recording " + name + Reason(errno);
    return false;
  }
  ScriptParser parser(events, &recording);
  for (std::string line; std::getline(file, line);) {
    if (!parser.AddLine(line)) {
      error = name + ": " + parser.error();
      return false;
    }
  }
  // A folder opens on some systems and fails only when read.
  if (file.bad()) {
    error = "cannot read the recording " + name + Reason(errno == 0 ? EIO : errno);
    return false;
  }
  return true;
}

bool RecordingWriter::Create(const std::string& path, const RecordingHeader& header, std::string& error) {
  name_ = Quoted(path);
  errno = 0;
  try {
    file_.open(PathOf(path), std::ios::binary | std::ios::trunc);
  } catch (const std::exception&) {
    errno = EINVAL;
  }
  if (!file_.is_open()) {
    error = "cannot create the recording " + name_ + Reason(errno);
    return false;
  }
  pending_ = PrintHeader(header) + '\n';
  Flush();
  if (failed_) {
    error = TakeFailure();
    return false;
  }
  return true;
}

void RecordingWriter::Event(const KeyEvent& event) {
  if (failed_) return;
  pending_ += PrintEvent(event);
  pending_ += '\n';
}

void RecordingWriter::AfterFrame(const Game& game, int32_t frame, FrameEnd end, uint32_t nowMs) {
  if (failed_) return;
  if (IsCheckpointFrame(frame, end)) {
    pending_ += PrintCheckpoint(TakeCheckpoint(game, frame, end));
    pending_ += '\n';
    lastCheckpoint_ = frame;
  }
  if (!lastFlush_) lastFlush_ = nowMs;
  if (end != FrameEnd::kGoOn || nowMs - *lastFlush_ >= kFlushEveryMs) {
    Flush();
    lastFlush_ = nowMs;
  }
}

void RecordingWriter::Finish(const Game& game, int32_t frame, FrameEnd end) {
  if (failed_) return;
  if (frame > 0 && lastCheckpoint_ != frame) {
    pending_ += PrintCheckpoint(TakeCheckpoint(game, frame, end));
    pending_ += '\n';
    lastCheckpoint_ = frame;
  }
  Flush();
}

std::string RecordingWriter::TakeFailure() { return std::exchange(failure_, std::string()); }

void RecordingWriter::Flush() {
  if (failed_ || !file_.is_open()) return;
  errno = 0;
  file_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  file_.flush();
  pending_.clear();
  if (file_) return;
  failed_ = true;
  failure_ = "cannot write the recording " + name_ + Reason(errno);
}
