// Recording files, through the C library's files alone: on Windows a file stream or a filesystem
// path would bring the C++ library's locales into the exe. Written through a string of their own
// and handed to the file in one write a second, so a write that fails is seen at once with the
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

constexpr uint32_t kFlushEveryMs = 1000;

// The system's reason for the last failure, after ": "; nothing when it gave none.
std::string Reason(const std::string& why) { return why.empty() ? why : ": " + why; }
std::string Reason(int error) { return error != 0 ? Reason(std::strerror(error)) : std::string(); }

// Appends `text` to `line`, keeping no more than one byte past the longest line a script may hold:
// the parser refuses a line that long, so the rest of it (a gigabyte without a line end, say) need
// not be held.
void AppendCapped(std::string& line, std::string_view text) {
  const size_t room = kLongestScriptLine + 1 - std::min(line.size(), kLongestScriptLine + 1);
  line.append(text.substr(0, room));
}

}  // namespace

std::optional<int32_t> RecordingEnd(const std::vector<KeyEvent>& events, const RecordingLines& recording) {
  if (!recording.header) return std::nullopt;
  int32_t end = recording.checkpoints.empty() ? 0 : recording.checkpoints.back().frame;
  for (const KeyEvent& event : events) end = std::max(end, event.frame);
  return end;
}

int FeedLines(std::FILE* file, ScriptParser& parser) {
  errno = 0;  // so a failed read is told by its own errno, not one an earlier call left
  std::string line;
  char chunk[1 << 16];
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file);
    std::string_view rest(chunk, got);
    for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
      AppendCapped(line, rest.substr(0, end));
      if (!parser.AddLine(line)) return 0;
      line.clear();
    }
    AppendCapped(line, rest);
    // A line past the longest is refused by its number now, without reading the rest of it.
    if (line.size() > kLongestScriptLine) {
      parser.AddLine(line);
      return 0;
    }
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file)) return errno != 0 ? errno : EIO;
  // A last line without a line end still counts.
  if (!line.empty()) parser.AddLine(line);
  return 0;
}

bool ReadRecording(const std::string& path, std::vector<KeyEvent>& events, RecordingLines& recording,
                   std::string& error) {
  const std::string name = Quoted(path);
  std::string why;
  std::FILE* file = platform::OpenFile(path, "rb", why);
  if (file == nullptr) {
    error = "cannot read the recording " + name + Reason(why);
    return false;
  }
  ScriptParser parser(events, &recording);
  const int failed = FeedLines(file, parser);
  std::fclose(file);
  if (failed != 0) {
    error = "cannot read the recording " + name + Reason(failed);
    return false;
  }
  if (!parser.error().empty()) {
    error = name + ": " + parser.error();
    return false;
  }
  return true;
}

bool RecordingWriter::Create(const std::string& path, const RecordingHeader& header, std::string& error) {
  name_ = Quoted(path);
  std::string why;
  file_ = platform::OpenFile(path, "wb", why);
  if (file_ == nullptr) {
    error = "cannot create the recording " + name_ + Reason(why);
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

void RecordingWriter::AfterFrame(const Game& game, int32_t frame, FrameEnd end, uint32_t nowMs) {
  if (!Writing()) return;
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
