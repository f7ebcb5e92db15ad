// The script reader: lines split from bytes, a byte-order mark passed over, a line never held
// past the longest a script may hold, and a recording's end worked out: cut off inside its last
// line, or covered by checkpoints to its last frame.
#include "app/recording/script_loader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/platform/platform.h"
#include "app/quoted.h"
#include "app/recording/checkpoints.h"
#include "app/recording/recording.h"

namespace {

// What Notepad and others put first in a UTF-8 file; no part of the script.
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

std::string Gap(int32_t from, int32_t to, const char* why) {
  return "no checkpoint between frames " + std::to_string(from) + " and " + std::to_string(to) +
         why;
}

}  // namespace

bool ScriptLoader::Refuse(int status, std::string line) {
  status_ = status;
  error_ = std::move(line);
  return false;
}

bool ScriptLoader::Add(std::string_view bytes) {
  if (status_ != 0) return false;
  // Room for one byte past the longest line, and for a byte-order mark before the first.
  const auto append = [this](std::string_view text) {
    const size_t most = kLongestScriptLine + 1 + (started_ ? 0 : kByteOrderMark.size());
    line_.append(text.substr(0, most - std::min(line_.size(), most)));
  };
  for (size_t end; (end = bytes.find('\n')) != std::string_view::npos;
       bytes.remove_prefix(end + 1)) {
    append(bytes.substr(0, end));
    if (!TakeLine()) return false;
  }
  append(bytes);
  // A line past the longest is refused by its number now, without reading the rest of it.
  if (Unmarked().size() > kLongestScriptLine) return TakeLine();
  return true;
}

std::string_view ScriptLoader::Unmarked() const {
  std::string_view line = line_;
  if (!started_ && line.rfind(kByteOrderMark, 0) == 0) line.remove_prefix(kByteOrderMark.size());
  return line;
}

bool ScriptLoader::TakeLine() {
  const bool good = parser_.AddLine(Unmarked());
  started_ = true;
  line_.clear();
  if (!good) return Refuse(kBadScript, parser_.error());
  // Checkpoints prove a game only as a recording's, whose header comes first: without it, a file
  // with its header deleted and its keys changed would pass the checkpoints it kept.
  if (!script_.recording.header && !script_.recording.checkpoints.empty())
    return Refuse(
        kCheckpointMismatch,
        "line " + std::to_string(parser_.lines()) +
            ": a checkpoint, but no recording's header first: this is no checked recording");
  return true;
}

bool ScriptLoader::Finish() {
  if (status_ != 0) return false;
  finished_ = true;
  if (!script_.recording.header) {
    // A plain script's last line counts without its line end.
    if (!line_.empty() && !TakeLine()) return false;
    if (!script_.recording.header) return true;
    // That line was a recording's header: its file was cut before anything more.
    return Refuse(kCutOff, "cut off inside line " + std::to_string(parser_.lines()) +
                               ", its header: nothing to play");
  }
  // The writer ends every line it writes: a recording's last line without its end is where the
  // file was cut, and is never read as an event.
  if (!line_.empty()) CutOff();
  // Cut before its first checkpoint, it proves nothing: refused, never "played".
  if (script_.recording.checkpoints.empty() && !script_.cutOff.empty())
    return Refuse(kCutOff, script_.cutOff);
  return CheckCover();
}

void ScriptLoader::CutOff() {
  const std::vector<Checkpoint>& checkpoints = script_.recording.checkpoints;
  const int32_t last = checkpoints.empty() ? 0 : checkpoints.back().frame;
  script_.cutOff = "cut off inside line " + std::to_string(parser_.lines() + 1) + ", after frame " +
                   std::to_string(parser_.lastFrame()) + ": " +
                   (checkpoints.empty()
                        ? std::string("no checkpoint before it, nothing to play")
                        : "played up to frame " + std::to_string(last) + ", its last checkpoint");
  // The keys past the last checkpoint are unproven: the recording ends where its proof does.
  std::vector<KeyEvent>& events = script_.events;
  events.erase(std::remove_if(events.begin(), events.end(),
                              [last](const KeyEvent& e) { return e.frame > last; }),
               events.end());
  line_.clear();
}

// A recording proves its game with a checkpoint at least every kFramesPerCheckpoint frames and
// one after its last frame; a gap would let a game that went otherwise pass unchecked there.
bool ScriptLoader::CheckCover() {
  int32_t covered = 0;
  for (const Checkpoint& checkpoint : script_.recording.checkpoints) {
    if (checkpoint.frame - covered > kFramesPerCheckpoint)
      return Refuse(kCheckpointMismatch,
                    Gap(covered, checkpoint.frame, " (a recording has one every 60 frames)"));
    covered = checkpoint.frame;
  }
  // In a recording the events come in order: the last is the latest.
  const int32_t lastEvent = script_.events.empty() ? 0 : script_.events.back().frame;
  if (lastEvent > covered)
    return Refuse(kCheckpointMismatch,
                  Gap(covered, lastEvent,
                      ", the recording's last event (a recording has one after its last frame)"));
  if (covered == 0)
    return Refuse(kCheckpointMismatch, "the recording holds no checkpoint: nothing to play");
  script_.end = covered;
  return true;
}

int LoadFile(std::FILE* file, ScriptLoader& loader) {
  errno = 0;  // so a failed read is told by its own errno, not one an earlier call left
  char chunk[1 << 16];
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file);
    if (!loader.Add(std::string_view(chunk, got))) return 0;
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file)) return errno != 0 ? errno : EIO;
  loader.Finish();
  return 0;
}

int ReadScriptFile(const std::string& path, ScriptLoader& loader, std::string& error) {
  std::string why;
  std::FILE* file = platform::OpenFile(path, "rb", why);
  if (file == nullptr) {
    error = "cannot read the recording " + Quoted(path) + FileFailureReason(why);
    return kBadScript;
  }
  const int failed = LoadFile(file, loader);
  std::fclose(file);
  if (failed == 0) return 0;
  error = "cannot read the recording " + Quoted(path) + FileFailureReason(failed);
  return kBadScript;
}
