// Key scripts: the keyboard events of a game, each at the frame and the keyboard query in which
// the game took it in, one per line: "F[.Q] down|up|repeat K" or "F[.Q] activate|deactivate", '#'
// starting a comment. A recording is a key script that also names what made it, in a first line
// "recording 1 PROGRAM VERSION SYSTEM rules N", and holds checkpoints, "F checkpoint STATE WALL":
// the state line after frame F and the digest of its wall. Parsing and printing only; nothing runs
// until the whole script is read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/input/key_event.h"
#include "app/keyboard.h"
#include "app/rules.h"

// What made a recording: "orvanta" or "orvanta-replay", its version, the system it ran on
// ("linux", "windows", "web"), and the rules its game played by (kRules when written; a header
// read without them names the first rules).
struct RecordingHeader {
  std::string program;
  std::string version;
  std::string system;
  int32_t rules = kRules;
};

// The game's state after a frame: its state line, as the replay tool prints it without the wall
// and the line end, and 16 hex digits that digest the wall brick by brick.
struct Checkpoint {
  int32_t frame = 0;
  std::string state;
  std::string wall;
};

// The lines a recording adds to a key script.
struct RecordingLines {
  std::optional<RecordingHeader> header;  // set: the script is a recording
  std::vector<Checkpoint> checkpoints;    // in frame order, at most one a frame
};

// The longest line a script may hold, its line end left out: over ten times the longest the
// programs write (a checkpoint, under 300 bytes), and room for any comment a person writes. A
// reader need never hold more of a line than this to refuse it.
constexpr size_t kLongestScriptLine = 4096;

// Takes a script one line at a time, so a script of any length is read in one pass and its text is
// never held whole: only the events are kept, each once, in script order, and a recording's header
// and checkpoints in `recording` when one is given (read as strictly either way).
class ScriptParser {
 public:
  explicit ScriptParser(std::vector<KeyEvent>& events, RecordingLines* recording = nullptr)
      : events_(events), recording_(recording) {}
  // One line without its line end. On the first malformed line returns false with error() naming
  // its line number and what is wrong; later lines are not to be given. A line longer than
  // kLongestScriptLine is malformed: its first kLongestScriptLine + 1 bytes are enough to say so.
  // Besides its words, a line is refused for a NUL byte or a byte that is not UTF-8, and in a
  // recording for coming before a line of an earlier turn.
  bool AddLine(std::string_view line);
  const std::string& error() const { return error_; }
  // The lines given so far.
  int64_t lines() const { return lineNumber_; }
  // The latest frame an event or a checkpoint has named so far; 0 for none.
  int32_t lastFrame() const { return lastFrame_; }
  // Whether any line so far held an event, a checkpoint or a header, if only a header's first word.
  bool anythingSeen() const { return lineSeen_ || headerWordSeen_; }
  // Whether the refusal came before anything was seen, at bytes no text holds on the first line or
  // at a first line that is none of a script's (a picture, a letter): no recording at all.
  bool refusedAsNoScript() const { return refusedAsNoScript_; }

 private:
  // A checkpoint's turn: after the frame's four queries.
  static constexpr int32_t kAfterQueries = 5;

  bool AddHeader(const RecordingHeader& header, std::string& why);
  bool AddCheckpoint(const Checkpoint& checkpoint, std::string& why);
  bool InTurn(int32_t frame, int32_t query, std::string& why);

  std::vector<KeyEvent>& events_;
  RecordingLines* recording_;
  RecordingLines dropped_;  // a recording's lines when nobody keeps them, checked all the same
  std::string error_;
  int64_t lineNumber_ = 0;
  bool lineSeen_ = false;        // a line other than a comment or a blank one came already
  bool headerWordSeen_ = false;  // a line began "recording", if not as this program reads it
  bool refusedAsNoScript_ = false;
  int32_t endedIn_ = 0;   // the frame a checkpoint said the game ended in; 0: not yet
  int64_t lastTurn_ = 0;  // the latest frame and query a line has named, as frame * 6 + query
  int32_t lastFrame_ = 0;
};

// Reads every line of `in` (which reports no read errors of its own: a string stream in the tests).
// Inline, so that only what uses it brings in the C++ library's streams.
inline bool ParseScript(std::istream& in, std::vector<KeyEvent>& events, std::string& error,
                        RecordingLines* recording = nullptr) {
  ScriptParser parser(events, recording);
  for (std::string line; std::getline(in, line);) {
    if (!parser.AddLine(line)) {
      error = parser.error();
      return false;
    }
  }
  return true;
}

// One event as a script line that reads back to the same event, e.g. "3.4 up 39".
std::string PrintEvent(const KeyEvent& event);
// A recording's first line, "recording 1 orvanta 1.0.0 linux rules 1".
std::string PrintHeader(const RecordingHeader& header);
// "60 checkpoint {...} 0123456789abcdef".
std::string PrintCheckpoint(const Checkpoint& checkpoint);
