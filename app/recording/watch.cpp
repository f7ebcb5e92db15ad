// The watch's judgement and its words. Every reader's verdict is worded here, and only here.
#include "app/recording/watch.h"

#include <algorithm>
#include <utility>

#include "app/quoted.h"

namespace {

// Only a recording has its checkpoints counted: 1 gives "played, its 1 checkpoint passed", while 0
// takes the plural.
std::string Passed(size_t passed, bool recording) {
  if (!recording) return "played to its end";
  return "played, its " + std::to_string(passed) +
         (passed == 1 ? " checkpoint passed" : " checkpoints passed");
}

}  // namespace

// With `ended_` set from the start, AfterFrame returns false at once and leaves the verdict given
// here as it is.
Watch::Watch(int status, std::string line) : refused_(true), ended_(true) {
  verdict_.status = status;
  verdict_.line = std::move(line);
}

// An empty name stays unquoted, because Named tells standard input by `name_` being empty.
Watch::Watch(ScriptLoader& loader, const std::string& name, int32_t rules, bool keyless)
    : name_(name.empty() ? name : Quoted(name)) {
  LoadedScript& script = loader.script();
  // Set before the refusal is judged, so recording() answers for a refused file too.
  recording_ = script.recording.header.has_value();
  // A refusal returns before anything is moved out of the loader's script, so the watch then has
  // no events to play.
  if (Refuses(loader, name.empty(), rules, keyless)) {
    refused_ = ended_ = true;
    return;
  }
  std::vector<Checkpoint>& checkpoints = script.recording.checkpoints;
  // Both sources of the last named frame are read before they are moved from below. Checkpoints
  // count by their last entry, events by their largest frame: a last checkpoint at 600 and an
  // event at 640 give 640.
  lastNamed_ = checkpoints.empty() ? 0 : checkpoints.back().frame;
  for (const KeyEvent& event : script.events) lastNamed_ = std::max(lastNamed_, event.frame);
  events_ = std::move(script.events);
  check_ = CheckpointCheck(std::move(checkpoints));
  end_ = script.end;
  cutOff_ = std::move(script.cutOff);
}

bool Watch::Refuses(const ScriptLoader& loader, bool unnamed, int32_t rules, bool keyless) {
  // The reader reported no error, yet found no script. Only this case is let through by `keyless`;
  // a reader's error refuses the file either way.
  const bool nothing = loader.status() == 0 && loader.notAScript();
  if (loader.status() != 0 || (nothing && !keyless)) {
    // A file that holds nothing has reader status 0, which would pass for success, so it gets
    // kBadScript instead.
    verdict_.status = loader.status() != 0 ? loader.status() : kBadScript;
    const std::string why = !nothing              ? loader.error()
                            : loader.lines() == 0 ? "it is empty"
                                                  : "it holds only blanks and comments";
    if (unnamed) {
      verdict_.line = nothing ? "the script on standard input holds nothing to play" : why;
    } else if (loader.notAScript()) {
      // A picture, a letter, an empty file: told in a player's words, the reader's detail after.
      verdict_.line = name_ + " is not a recording of this game";
      verdict_.detail = why;
    } else {
      verdict_.line = Named(why);
    }
    return true;
  }
  // A file without a header names no rules and is not held to any. With one the numbers must be
  // equal: a recording under newer rules is refused just like one under older rules.
  const std::optional<RecordingHeader>& header = loader.script().recording.header;
  if (!header || header->rules == rules) return false;
  verdict_.status = kCheckpointMismatch;
  verdict_.line = Named("recorded under rules " + std::to_string(header->rules) +
                        "; this game plays rules " + std::to_string(rules));
  return true;
}

std::string Watch::Named(const std::string& words) const {
  return name_.empty() ? words : name_ + ": " + words;
}

void Watch::End(int status, std::string words, std::string line) {
  ended_ = true;
  verdict_.status = status;
  verdict_.words = std::move(words);
  verdict_.line = std::move(line);
}

// The checkpoint is judged before the end, so a mismatch in the very last frame ends the watch as
// a mismatch and not as played.
bool Watch::AfterFrame(const Game& game, int32_t frame, FrameEnd end) {
  if (ended_) return false;
  std::string mismatch;
  if (!check_.AfterFrame(game, frame, end, mismatch)) {
    End(kCheckpointMismatch, "frame " + std::to_string(frame) + " does not match the recording",
        mismatch);
    return false;
  }
  // With an end of 600, a game still going returns true up to frame 599 and the watch ends at 600.
  // Without one, only the game's own end stops it.
  const bool recordingOver = end_ && frame >= *end_;
  if (end == FrameEnd::kGoOn && !recordingOver) return true;
  // A cut-off recording played to its end passed all it holds, and says where it stops.
  if (!cutOff_.empty() && recordingOver) {
    End(kCutOff, "cut off, played to its last checkpoint at frame " + std::to_string(frame),
        Named(cutOff_));
    return false;
  }
  // Also reached when the game ends by itself before the last frame of a cut-off recording: that
  // counts as played, not as cut off.
  const std::string words = Passed(check_.passed(), recording_);
  End(kGameEnded, words, Named(words));
  return false;
}

Watch WatchFile(const std::string& path, int32_t rules) {
  ScriptLoader loader;
  std::string error;
  const int failed = ReadScriptFile(path, loader, error);
  // A failed read never reaches the judging constructor; its status and error become the verdict
  // unchanged.
  if (failed != 0) return Watch(failed, error);
  return Watch(loader, path, rules);
}
