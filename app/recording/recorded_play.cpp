// Recording and watching around the game's own frames. Messages are still taken only inside the
// game's keyboard queries; nothing here asks the system for anything but the clock.
#include "app/recording/recorded_play.h"

#include "app/platform/platform.h"
#include "objects/keys.h"

std::string WatchingCaption(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return std::string(kCaption) + " \u2014 watching " +
         path.substr(slash == std::string::npos ? 0 : slash + 1);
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

void WatchRecording(Game& game, Window& window, Canvas& canvas, Watch& watch) {
  FrameEnd end = FrameEnd::kGoOn;
  for (bool goesOn = !watch.ended(); goesOn;) {
    end = RunFrame(game, window, canvas);
    goesOn = watch.AfterFrame(game, window.frame(), end);
    // Escape is the player's way out of watching, as of playing; the recording's own keys end
    // the game it holds.
    if (goesOn && window.TakePlayerPresses(kKeyEscape) > 0) return;
  }
  if (end == FrameEnd::kLastBallLost) WaitAfterLastBall(window);
}

void ShowVerdict(Window& window, const Verdict& verdict) {
  window.GameOver(verdict.status);
  window.SetCaption(window.caption() + ": " + verdict.words);
  window.AwaitPlayerEscape();
}
