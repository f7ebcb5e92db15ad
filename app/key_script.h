// Key scripts: the keyboard events of a game, each at the frame and the keyboard query in which
// the game took it in, one per line: "F[.Q] down|up|repeat K" or "F[.Q] activate|deactivate", '#'
// starting a comment. The replay tool reads them; parsing and printing only, nothing runs until the
// whole script is read.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

enum class EventKind { kDown, kUp, kRepeat, kActivate, kDeactivate };

struct KeyEvent {
  int32_t frame = 1;  // the pass of the frame loop, from 1
  int32_t query = 1;  // waiting before the frame's 1st..4th keyboard query
  EventKind kind = EventKind::kDown;
  int32_t code = 0;
};

// Takes a script one line at a time, so a script of any length is read in one pass and its text is
// never held whole: only the events are kept, each once, in script order.
class ScriptParser {
 public:
  explicit ScriptParser(std::vector<KeyEvent>& events) : events_(events) {}
  // One line without its line end. On the first malformed line returns false with error() naming
  // its line number and what is wrong; later lines are not to be given.
  bool AddLine(std::string_view line);
  const std::string& error() const { return error_; }

 private:
  std::vector<KeyEvent>& events_;
  std::string error_;
  int64_t lineNumber_ = 0;
};

// Reads every line of `in` (which reports no read errors of its own: a string stream in the tests).
bool ParseScript(std::istream& in, std::vector<KeyEvent>& events, std::string& error);

// One event as a script line that reads back to the same event, e.g. "3.4 up 39".
std::string PrintEvent(const KeyEvent& event);
