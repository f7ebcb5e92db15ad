// Recording and watching around the game's own frames. Messages are still taken only inside the
// game's keyboard queries; nothing here asks the system for anything but the clock.
#include "app/recording/recorded_play.h"

#include "app/platform/platform.h"
#include "app/recording/script_loader.h"
#include "objects/keys.h"

std::string WatchingCaption(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return std::string(kCaption) + " \u2014 watching " + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

int PlayRecorded(Game& game, Window& window, Canvas& canvas, RecordingWriter& writer) {
  FrameEnd end = FrameEnd::kGoOn;
  while (end == FrameEnd::kGoOn) {
    end = RunFrame(game, window, canvas);
    // Before the last ball's wait, so a game killed during it has its end on file.
    writer.AfterFrame(game, window.frame(), end);
    const std::string failure = writer.TakeFailure();
    if (!failure.empty()) platform::WriteErrorLine(failure + "; the game goes on unrecorded");
  }
  if (end == FrameEnd::kLastBallLost) WaitAfterLastBall(window);
  return kGameEnded;
}

namespace {

// How a recording played to its end checked out, in a few words.
std::string Passed(const CheckpointCheck& check) {
  const size_t passed = check.passed();
  if (passed == 0) return "played to its end";
  return "played, its " + std::to_string(passed) + (passed == 1 ? " checkpoint passed" : " checkpoints passed");
}

}  // namespace

WatchEnd WatchRecording(Game& game, Window& window, Canvas& canvas, CheckpointCheck& check,
                       std::optional<int32_t> recordingEnd, const std::string& cutOff) {
  WatchEnd watched;
  FrameEnd end = FrameEnd::kGoOn;
  while (end == FrameEnd::kGoOn && (!recordingEnd || window.frame() < *recordingEnd)) {
    end = RunFrame(game, window, canvas);
    if (!check.AfterFrame(game, window.frame(), end, watched.line)) {
      watched.status = kCheckpointMismatch;
      watched.verdict = "frame " + std::to_string(window.frame()) + " does not match the recording";
      return watched;
    }
    // Escape is the player's way out of watching, as of playing; the recording's own keys end
    // the game it holds.
    if (window.TakePlayerPresses(kKeyEscape) > 0) return watched;
  }
  if (end == FrameEnd::kLastBallLost) WaitAfterLastBall(window);
  // A cut-off recording played to its end passed all it holds, and says where it stops.
  if (!cutOff.empty() && window.frame() == recordingEnd) {
    watched.status = kCutOff;
    watched.line = cutOff;
    watched.verdict = "cut off, played to its last checkpoint at frame " + std::to_string(window.frame());
    return watched;
  }
  watched.verdict = Passed(check);
  return watched;
}

void ShowVerdict(Window& window, const WatchEnd& end) {
  window.GameOver(end.status);
  window.SetCaption(window.caption() + ": " + end.verdict);
  window.AwaitPlayerEscape();
}
