// The key script's parser and printer. Every line is checked before anything runs, and the first
// bad one is named with its number and what is wrong.
#include "app/recording/key_script.h"

#include <algorithm>
#include <charconv>

#include "app/quoted.h"
#include "app/recording/state_line.h"

namespace {

// The words of a line: a header has seven, the most a line has, so an eighth only shows it is bad.
struct Words {
  static constexpr size_t kMost = 8;
  std::string_view word[kMost];
  size_t count = 0;
};

// The blanks that a stream's >> skips in the C locale, so a CRLF line end is a blank too.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

Words SplitWords(std::string_view line) {
  Words w;
  size_t i = 0;
  while (w.count < Words::kMost) {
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

// What a line holds: nothing (blank or a comment), an event, a header or a checkpoint.
enum class LineKind { kNothing, kEvent, kHeader, kCheckpoint };

struct Line {
  LineKind kind = LineKind::kNothing;
  KeyEvent event;
  RecordingHeader header;
  Checkpoint checkpoint;
};

constexpr const char* kHeaderWord = "recording";
constexpr const char* kFormat = "1";
constexpr const char* kRulesWord = "rules";
constexpr const char* kCheckpointWord = "checkpoint";
constexpr size_t kWallDigits = 16;

bool UnexpectedAfter(const Words& w, size_t expected, std::string& why) {
  if (w.count <= expected) return true;
  why = "unexpected " + Quoted(w.word[expected]) + " at the end of the line";
  return false;
}

// "recording 1 PROGRAM VERSION SYSTEM rules N"; without "rules N", as every recording made before
// the rules had a number, the first rules.
bool ParseHeader(const Words& w, RecordingHeader& header, std::string& why) {
  if (w.count < 5) {
    why = "a recording's header reads 'recording 1 PROGRAM VERSION SYSTEM rules N'";
    return false;
  }
  if (w.word[1] != kFormat) {
    why = "recording format " + Quoted(w.word[1]) + " is not one this program reads (it reads " +
          kFormat + ")";
    return false;
  }
  header = {std::string(w.word[2]), std::string(w.word[3]), std::string(w.word[4]), kFirstRules};
  if (w.count == 5 || w.word[5] != kRulesWord) return UnexpectedAfter(w, 5, why);
  if (w.count < 7 || !ParseInt(w.word[6], header.rules) || header.rules < 1) {
    why = "'rules' needs the number of the rules the game played by, a whole number from 1";
    return false;
  }
  return UnexpectedAfter(w, 7, why);
}

bool IsWallDigest(std::string_view text) {
  if (text.size() != kWallDigits) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// "F checkpoint STATE WALL", F already read into `frame`.
bool ParseCheckpoint(const Words& w, int32_t frame, Checkpoint& checkpoint, std::string& why) {
  if (w.word[0].find('.') != std::string_view::npos) {
    why = "a checkpoint belongs to the end of a frame, not to a query: " + Quoted(w.word[0]);
    return false;
  }
  if (w.count < 4) {
    why = "'checkpoint' needs the state line and the wall's digest";
    return false;
  }
  int32_t stateFrame = 0;
  std::string bad;
  if (!ReadStateLine(w.word[2], stateFrame, bad)) {
    why = "the checkpoint's state is not a state line: " + bad;
    return false;
  }
  if (stateFrame != frame) {
    why = "the checkpoint of frame " + std::to_string(frame) + " holds the state of frame " +
          std::to_string(stateFrame);
    return false;
  }
  if (!IsWallDigest(w.word[3])) {
    why = "the wall's digest is 16 digits 0-9 and a-f, not " + Quoted(w.word[3]);
    return false;
  }
  checkpoint = {frame, std::string(w.word[2]), std::string(w.word[3])};
  return UnexpectedAfter(w, 4, why);
}

bool ParseEvent(const Words& w, KeyEvent& event, std::string& why) {
  bool needsKey = false;
  if (w.count < 2 || !ParseKind(w.word[1], event.kind, needsKey)) {
    why = w.count < 2
              ? "an event (down, up, repeat, activate, deactivate) must follow the frame"
              : "unknown event " + Quoted(w.word[1]) + " (down, up, repeat, activate, deactivate)";
    return false;
  }
  if (needsKey && (w.count < 3 || !ParseInt(w.word[2], event.code))) {
    why = Quoted(w.word[1]) + " needs a key code, a 32-bit whole number";
    return false;
  }
  if (!needsKey) event.code = 0;
  return UnexpectedAfter(w, needsKey ? 3 : 2, why);
}

// Where `text` stops being UTF-8 (npos: nowhere): a byte that starts no character, a character cut
// short, one written longer than it needs, a surrogate half or one past U+10FFFF.
size_t NotUtf8At(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80             ? 1
                          : (c & 0xe0) == 0xc0 ? 2
                          : (c & 0xf0) == 0xe0 ? 3
                          : (c & 0xf8) == 0xf0 ? 4
                                               : 0;
    if (length == 0 || i + length > text.size()) return i;
    uint32_t code = length == 1 ? c : c & (0x7fu >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return i;
      code = (code << 6) | (next & 0x3fu);
    }
    constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return i;
    i += length;
  }
  return std::string_view::npos;
}

// What no line of a script may hold, whatever it says: more than the longest line, a NUL byte, or
// bytes that are not UTF-8. Every reader meets the same bytes and gives the same verdict.
bool CheckBytes(std::string_view text, std::string& why) {
  if (text.size() > kLongestScriptLine) {
    why = "longer than " + std::to_string(kLongestScriptLine) + " bytes";
    return false;
  }
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    why = "a NUL byte at byte " + std::to_string(nul + 1) + " (a script is text)";
    return false;
  }
  if (const size_t bad = NotUtf8At(text); bad != std::string_view::npos) {
    constexpr char kHex[] = "0123456789abcdef";
    const auto c = static_cast<unsigned char>(text[bad]);
    why = std::string("byte ") + std::to_string(bad + 1) + " (0x" + kHex[c >> 4] + kHex[c & 15] +
          ") is not UTF-8";
    return false;
  }
  return true;
}

// Whether a checkpoint's state (read already as a state line) says the game goes on after it.
bool EndsGoingOn(std::string_view state) {
  constexpr std::string_view kGoingOn = ",\"end\":null}";
  return state.size() >= kGoingOn.size() &&
         state.substr(state.size() - kGoingOn.size()) == kGoingOn;
}

bool ParseLine(std::string_view text, Line& line, std::string& why) {
  const Words w = SplitWords(text.substr(0, text.find('#')));
  if (w.count == 0) {
    line.kind = LineKind::kNothing;
    return true;
  }
  if (w.word[0] == kHeaderWord) {
    line.kind = LineKind::kHeader;
    return ParseHeader(w, line.header, why);
  }
  if (!ParseWhen(w.word[0], line.event, why)) return false;
  if (w.count >= 2 && w.word[1] == kCheckpointWord) {
    line.kind = LineKind::kCheckpoint;
    return ParseCheckpoint(w, line.event.frame, line.checkpoint, why);
  }
  line.kind = LineKind::kEvent;
  return ParseEvent(w, line.event, why);
}

}  // namespace

bool ScriptParser::AddLine(std::string_view text) {
  lineNumber_ += 1;
  Line line;
  std::string why;
  const bool isText = CheckBytes(text, why);
  bool good = isText && ParseLine(text, line, why);
  if (good && line.kind == LineKind::kHeader) good = AddHeader(line.header, why);
  if (good && line.kind == LineKind::kCheckpoint) good = AddCheckpoint(line.checkpoint, why);
  if (good && line.kind == LineKind::kEvent) good = InTurn(line.event.frame, line.event.query, why);
  if (line.kind == LineKind::kHeader) headerWordSeen_ = true;
  // A checkpoint of the game's last frame ends what a recording can prove: a line after it would
  // pass unplayed, whatever it claimed.
  if (good && endedIn_ != 0 &&
      (line.kind == LineKind::kEvent || line.kind == LineKind::kCheckpoint)) {
    why = "the game ended in frame " + std::to_string(endedIn_) +
          ", as its checkpoint says: nothing comes after it";
    good = false;
  }
  if (good && line.kind == LineKind::kCheckpoint && !EndsGoingOn(line.checkpoint.state))
    endedIn_ = line.checkpoint.frame;
  if (!good) {
    refusedAsNoScript_ =
        !anythingSeen() && line.kind != LineKind::kHeader && (isText || lineNumber_ == 1);
    error_ = "line " + std::to_string(lineNumber_) + ": " + why;
    return false;
  }
  if (line.kind == LineKind::kEvent) events_.push_back(line.event);
  if (line.kind != LineKind::kNothing) lineSeen_ = true;
  return true;
}

bool ScriptParser::AddHeader(const RecordingHeader& header, std::string& why) {
  if (lineSeen_) {
    why = "a recording's header is its first line, before every event and checkpoint";
    return false;
  }
  (recording_ ? *recording_ : dropped_).header = header;
  return true;
}

bool ScriptParser::AddCheckpoint(const Checkpoint& checkpoint, std::string& why) {
  std::vector<Checkpoint>& checkpoints = (recording_ ? *recording_ : dropped_).checkpoints;
  if (!checkpoints.empty() && checkpoints.back().frame >= checkpoint.frame) {
    why = "a checkpoint of frame " + std::to_string(checkpoint.frame) + " after one of frame " +
          std::to_string(checkpoints.back().frame) + ": checkpoints go in frame order, one a frame";
    return false;
  }
  if (!InTurn(checkpoint.frame, kAfterQueries, why)) return false;
  if (recording_) {
    checkpoints.push_back(checkpoint);
  } else {
    // Only the order is checked then: the last frame is all that needs keeping.
    checkpoints.assign(1, Checkpoint{checkpoint.frame, {}, {}});
  }
  return true;
}

bool ScriptParser::InTurn(int32_t frame, int32_t query, std::string& why) {
  const int64_t turn = int64_t{frame} * (kAfterQueries + 1) + query;
  const bool recording = (recording_ ? *recording_ : dropped_).header.has_value();
  // A recording is written as the game goes, so its lines come in the order of their turns: one
  // that does not was moved by hand, and a cut-off recording's end would no longer be its last
  // line.
  if (recording && turn < lastTurn_) {
    why = (query == kAfterQueries
               ? "the checkpoint of frame " + std::to_string(frame)
               : "an event of " + std::to_string(frame) + '.' + std::to_string(query)) +
          " after the lines of a later turn: a recording's lines go in the order of the game";
    return false;
  }
  lastTurn_ = std::max(lastTurn_, turn);
  lastFrame_ = std::max(lastFrame_, frame);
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

std::string PrintHeader(const RecordingHeader& header) {
  return std::string(kHeaderWord) + ' ' + kFormat + ' ' + header.program + ' ' + header.version +
         ' ' + header.system + ' ' + kRulesWord + ' ' + std::to_string(header.rules);
}

std::string PrintCheckpoint(const Checkpoint& checkpoint) {
  return std::to_string(checkpoint.frame) + ' ' + kCheckpointWord + ' ' + checkpoint.state + ' ' +
         checkpoint.wall;
}
