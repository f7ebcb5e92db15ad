// The one watch of a recording or a key script, for the desktop's window, the page and the replay
// tool alike: what the reader made of the file judged before anything plays, each frame's
// checkpoint checked as it runs, the end decided, and the verdict worded, so the same file ends
// the same way everywhere. The callers run the frames, each its own way (paced in a window, in a
// browser's callbacks, at full speed), and show the verdict where their player looks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/recording/checkpoints.h"
#include "app/recording/script_loader.h"

// How a watch ended, or why it never began.
struct Verdict {
  int status = 0;      // the exit status: 0, kBadScript, kCheckpointMismatch or kCutOff
  std::string words;   // after the caption's "watching NAME: "; empty when nothing played
  std::string line;    // the one line said of it, the file's name first: "'g.txt': played, ..."
  std::string detail;  // more, for whoever looks closer (standard error, the console); often none
  // The line with its detail, for standard error.
  std::string Told() const { return detail.empty() ? line : line + " (" + detail + ")"; }
};

class Watch {
 public:
  // What `loader` made of the file `name` ("" for standard input), finished or refused, watched by
  // a game that plays rules `rules`. `keyless`: a file holding nothing at all plays as a game
  // without keys (the replay tool's --frames); otherwise it is refused.
  Watch(ScriptLoader& loader, const std::string& name, int32_t rules, bool keyless = false);
  // A file that could not be read at all: refused with `status` and `line`.
  Watch(int status, std::string line);

  // Refused before anything plays: verdict() says why.
  bool refused() const { return refused_; }
  // The watch has ended (refused, a checkpoint not passed, or played to its end).
  bool ended() const { return ended_; }
  const Verdict& verdict() const { return verdict_; }
  // Whether the file is a recording (a header), whose checkpoints prove its game.
  bool recording() const { return recording_; }
  // The keys to play, once.
  std::vector<KeyEvent> TakeEvents() { return std::move(events_); }
  // The last frame the file names: its last event's, or its last checkpoint's if later.
  int32_t lastNamedFrame() const { return lastNamed_; }
  // After each frame played: its checkpoint checked, and whether the watch goes on. False once it
  // has ended, with its verdict.
  bool AfterFrame(const Game& game, int32_t frame, FrameEnd end);
  size_t passed() const { return check_.passed(); }

 private:
  // Whether what the reader made of the file is refused before it plays, the verdict set if so.
  bool Refuses(const ScriptLoader& loader, bool unnamed, int32_t rules, bool keyless);
  void End(int status, std::string words, std::string line);
  std::string Named(const std::string& words) const;

  std::string name_;  // quoted; empty for standard input
  std::vector<KeyEvent> events_;
  CheckpointCheck check_;
  std::optional<int32_t> end_;  // the recording's last frame; none: plays until its game ends
  std::string cutOff_;
  int32_t lastNamed_ = 0;
  bool recording_ = false;
  bool refused_ = false;
  bool ended_ = false;
  Verdict verdict_;
};

// The watch of the file at `path`, read whole first.
Watch WatchFile(const std::string& path, int32_t rules);
