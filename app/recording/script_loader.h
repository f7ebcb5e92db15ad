// The one reader of key scripts and recordings, for the game, the page and the replay tool alike:
// bytes in (a file read in chunks, or the page's buffer), and out either what to play (the events,
// a recording's checkpoints and its end) or one refusal naming the line. The same bytes get the
// same verdict wherever they are read.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/recording/key_script.h"

// The exit statuses of a script refused, by the game and the replay tool alike: a bad line (or a
// file that cannot be read), and a recording whose checkpoints do not cover the game it holds
// (kCheckpointMismatch, as a checkpoint that differs). A recording cut off inside its last line
// plays up to there and then ends with kCutOff.
constexpr int kBadScript = 2;
constexpr int kCutOff = 6;

struct LoadedScript {
  std::vector<KeyEvent> events;
  RecordingLines recording;    // header set: a recording
  std::optional<int32_t> end;  // a recording's last frame; none: plays until its game ends
  std::string cutOff;          // set: the recording was cut off; one line saying where
};

class ScriptLoader {
 public:
  ScriptLoader() : parser_(script_.events, &script_.recording) {}
  ScriptLoader(const ScriptLoader&) = delete;
  ScriptLoader& operator=(const ScriptLoader&) = delete;

  // The next bytes, in any pieces. False once the script is refused: nothing more is to be given.
  bool Add(std::string_view bytes);
  // No bytes follow: the last line is taken, and a recording's checkpoints checked to cover it.
  // False when refused.
  bool Finish();
  // A refusal: kBadScript, kCheckpointMismatch or kCutOff (cut off before anything it proves), and
  // one line ("line 3: ...") without the name.
  int status() const { return status_; }
  const std::string& error() const { return error_; }
  // Whether the bytes are no script or recording at all: refused at the first line that holds
  // anything (a picture, a letter), or, finished, nothing but blanks and comments.
  // The lines read so far: none for an empty file.
  int64_t lines() const { return parser_.lines(); }
  bool notAScript() const {
    return status_ != 0 ? parser_.refusedAsNoScript() : finished_ && !parser_.anythingSeen();
  }
  // What to play, once Finish has passed it.
  LoadedScript& script() { return script_; }
  const LoadedScript& script() const { return script_; }

 private:
  std::string_view Unmarked() const;  // line_ without a byte-order mark at the start of the bytes
  bool TakeLine();
  bool Refuse(int status, std::string line);
  bool CheckCover();
  void CutOff();

  LoadedScript script_;
  ScriptParser parser_;
  std::string line_;      // the line being read, at most one byte past the longest
  bool started_ = false;  // a line end has come: a byte-order mark is no longer at the start
  bool finished_ = false;
  int status_ = 0;
  std::string error_;
};

// Feeds `file` to `loader` to its end and finishes it. Returns 0 (the loader has the verdict) or
// the errno of a failed read: a folder, say, opens on some systems and fails only when read.
int LoadFile(std::FILE* file, ScriptLoader& loader);

// Gives `loader` the file at `path` (a file name as the platform opens it; a FIFO or a device is
// refused at once, as nothing to wait for). Returns 0, the loader having its verdict, or kBadScript
// with `error` one line naming the file when it cannot be read at all.
int ReadScriptFile(const std::string& path, ScriptLoader& loader, std::string& error);
