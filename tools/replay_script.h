// The replay tool's key script: one event per line, "F[.Q] down|up|repeat K" or "F[.Q] activate|deactivate",
// '#' starting a comment. Parsing and printing only; nothing runs until the whole script is read.
#pragma once
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/virtual_platform.h"

// Takes a script one line at a time, so a script of any length is read in one pass and its text is
// never held whole: only the events are kept, each once, in script order.
class ScriptParser {
 public:
  explicit ScriptParser(std::vector<virtual_platform::KeyEvent>& events) : events_(events) {}
  // One line without its line end. On the first malformed line returns false with error() naming
  // its line number and what is wrong; later lines are not to be given.
  bool AddLine(std::string_view line);
  const std::string& error() const { return error_; }

 private:
  std::vector<virtual_platform::KeyEvent>& events_;
  std::string error_;
  int64_t lineNumber_ = 0;
};

// Reads every line of `in` (which reports no read errors of its own: a string stream in the tests).
bool ParseScript(std::istream& in, std::vector<virtual_platform::KeyEvent>& events, std::string& error);

// One event as a script line that reads back to the same event, e.g. "3.4 up 39".
std::string PrintEvent(const virtual_platform::KeyEvent& event);
