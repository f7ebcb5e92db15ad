// The key script's parser. Every line is checked before anything runs, and the first bad one is
// named with its number and what is wrong.
#include "tools/replay_script.h"

#include <charconv>
#include <sstream>

namespace {

using virtual_platform::EventKind;
using virtual_platform::KeyEvent;

// Succeeds only if the number fills the whole text: from_chars stops at the first character it
// can't use, so "12x" leaves ptr short of end and fails. Empty text, a leading '+' and values
// beyond 32 bits fail too; a minus sign passes, so callers check the range.
bool ParseInt(const std::string& text, int32_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// "F" or "F.Q": the frame from 1, the query from 1 to 4 (1 when left out).
bool ParseWhen(const std::string& text, KeyEvent& event, std::string& why) {
  const auto dot = text.find('.');
  // With no dot, find gives npos and substr takes the whole text. "3.4" splits into 3 and 4; "3."
  // fails below, as its query is empty.
  if (!ParseInt(text.substr(0, dot), event.frame) || event.frame < 1) {
    why = "'" + text + "' is not a frame number (a whole number from 1, optionally .1 to .4)";
    return false;
  }
  event.query = 1;
  if (dot != std::string::npos && (!ParseInt(text.substr(dot + 1), event.query) || event.query < 1 || event.query > 4)) {
    why = "'" + text + "': the query after the dot must be 1, 2, 3 or 4";
    return false;
  }
  return true;
}

bool ParseKind(const std::string& word, EventKind& kind, bool& needsKey) {
  static const struct { const char* word; EventKind kind; bool needsKey; } kKinds[] = {
      {"down", EventKind::kDown, true},        {"up", EventKind::kUp, true},
      {"repeat", EventKind::kRepeat, true},    {"activate", EventKind::kActivate, false},
      {"deactivate", EventKind::kDeactivate, false}};
  for (const auto& k : kKinds)
    if (word == k.word) {
      kind = k.kind;
      needsKey = k.needsKey;
      return true;
    }
  return false;
}

bool ParseLine(const std::string& line, bool& isEvent, KeyEvent& event, std::string& why) {
  // The cut at '#' needs no space before it: "3 up 39#x" reads as "3 up 39".
  std::istringstream words(line.substr(0, line.find('#')));
  std::vector<std::string> w;
  for (std::string word; words >> word;) w.push_back(word);
  isEvent = !w.empty();
  // A blank or comment-only line is valid but yields no event; returning here also keeps w[0]
  // below in bounds.
  if (!isEvent) return true;
  if (!ParseWhen(w[0], event, why)) return false;
  bool needsKey = false;
  if (w.size() < 2 || !ParseKind(w[1], event.kind, needsKey)) {
    why = w.size() < 2 ? "an event (down, up, repeat, activate, deactivate) must follow the frame"
                       : "unknown event '" + w[1] + "' (down, up, repeat, activate, deactivate)";
    return false;
  }
  // The count of words allowed is also the index of the first surplus one: in "3 activate 5", w[2]
  // is the "5" reported.
  const size_t expected = needsKey ? 3 : 2;
  if (needsKey && (w.size() < 3 || !ParseInt(w[2], event.code))) {
    why = "'" + w[1] + "' needs a key code, a 32-bit whole number";
    return false;
  }
  if (w.size() > expected) {
    why = "unexpected '" + w[expected] + "' at the end of the line";
    return false;
  }
  if (!needsKey) event.code = 0;
  return true;
}

}  // namespace

bool ParseScript(std::istream& in, std::vector<KeyEvent>& events, std::string& error) {
  std::string line;
  // Blank and comment lines count too, so the number matches the script's text.
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    bool isEvent = false;
    KeyEvent event;
    std::string why;
    if (!ParseLine(line, isEvent, event, why)) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    }
    // Events are appended as they are read, so after a failure those from earlier lines remain in
    // the vector.
    if (isEvent) events.push_back(event);
  }
  return true;
}
