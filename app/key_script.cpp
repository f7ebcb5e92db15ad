// The key script's parser and printer. Every line is checked before anything runs, and the first
// bad one is named with its number and what is wrong.
#include "app/key_script.h"

#include <charconv>

#include "app/quoted.h"

namespace {

// The words of an event line: a script line has three at most, so a fourth only shows it is bad.
struct Words {
  std::string_view word[4];
  size_t count = 0;
};

// The blanks that a stream's >> skips in the C locale, so a CRLF line end is a blank too.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

Words SplitWords(std::string_view line) {
  Words w;
  size_t i = 0;
  while (w.count < 4) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    w.word[w.count++] = line.substr(start, i - start);
  }
  return w;
}

bool ParseInt(std::string_view text, int32_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// "F" or "F.Q": the frame from 1, the query from 1 to 4 (1 when left out).
bool ParseWhen(std::string_view text, KeyEvent& event, std::string& why) {
  const auto dot = text.find('.');
  if (!ParseInt(text.substr(0, dot), event.frame) || event.frame < 1) {
    why = Quoted(text) + " is not a frame number (a whole number from 1, optionally .1 to .4)";
    return false;
  }
  event.query = 1;
  if (dot != std::string_view::npos &&
      (!ParseInt(text.substr(dot + 1), event.query) || event.query < 1 || event.query > 4)) {
    why = Quoted(text) + ": the query after the dot must be 1, 2, 3 or 4";
    return false;
  }
  return true;
}

struct KindWord {
  const char* word;
  EventKind kind;
  bool needsKey;
};
constexpr KindWord kKinds[] = {{"down", EventKind::kDown, true},
                               {"up", EventKind::kUp, true},
                               {"repeat", EventKind::kRepeat, true},
                               {"activate", EventKind::kActivate, false},
                               {"deactivate", EventKind::kDeactivate, false}};

bool ParseKind(std::string_view word, EventKind& kind, bool& needsKey) {
  for (const auto& k : kKinds)
    if (word == k.word) {
      kind = k.kind;
      needsKey = k.needsKey;
      return true;
    }
  return false;
}

bool ParseLine(std::string_view line, bool& isEvent, KeyEvent& event, std::string& why) {
  const Words w = SplitWords(line.substr(0, line.find('#')));
  isEvent = w.count != 0;
  if (!isEvent) return true;
  if (!ParseWhen(w.word[0], event, why)) return false;
  bool needsKey = false;
  if (w.count < 2 || !ParseKind(w.word[1], event.kind, needsKey)) {
    why = w.count < 2 ? "an event (down, up, repeat, activate, deactivate) must follow the frame"
                      : "unknown event " + Quoted(w.word[1]) + " (down, up, repeat, activate, deactivate)";
    return false;
  }
  const size_t expected = needsKey ? 3 : 2;
  if (needsKey && (w.count < 3 || !ParseInt(w.word[2], event.code))) {
    why = Quoted(w.word[1]) + " needs a key code, a 32-bit whole number";
    return false;
  }
  if (w.count > expected) {
    why = "unexpected " + Quoted(w.word[expected]) + " at the end of the line";
    return false;
  }
  if (!needsKey) event.code = 0;
  return true;
}

}  // namespace

bool ScriptParser::AddLine(std::string_view line) {
  lineNumber_ += 1;
  bool isEvent = false;
  KeyEvent event;
  std::string why;
  if (!ParseLine(line, isEvent, event, why)) {
    error_ = "line " + std::to_string(lineNumber_) + ": " + why;
    return false;
  }
  if (isEvent) events_.push_back(event);
  return true;
}

bool ParseScript(std::istream& in, std::vector<KeyEvent>& events, std::string& error) {
  ScriptParser parser(events);
  for (std::string line; std::getline(in, line);) {
    if (!parser.AddLine(line)) {
      error = parser.error();
      return false;
    }
  }
  return true;
}

std::string PrintEvent(const KeyEvent& event) {
  std::string line = std::to_string(event.frame) + '.' + std::to_string(event.query);
  for (const auto& k : kKinds)
    if (k.kind == event.kind) {
      line += ' ';
      line += k.word;
      if (k.needsKey) line += ' ' + std::to_string(event.code);
    }
  return line;
}
