// The state line: see state_line.h. Built by appending, so the replay tool's hundreds of
// thousands of lines a second cost no allocation each.
#include "app/recording/state_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "app/recording/float_text.h"

namespace {

// The shortest decimal that reads back to the same 32-bit float.
void AppendFloat(std::string& out, float value) {
  AppendFloatText(out, value);
}

void AppendInt(std::string& out, int32_t value) {
  out += std::to_string(value);
}

void AppendWall(std::string& out, const BrickList& bricks) {
  out += ",\"wall\":[";
  for (int32_t i = 0; i < bricks.Count(); ++i) {
    const TBrick& b = bricks.At(i);
    out += i == 0 ? "[" : ",[";
    for (int32_t v : {b.x, b.y, b.r, b.g, b.b, static_cast<int32_t>(b.hit)})
      AppendInt(out, v), out += ',';
    AppendFloat(out, b.rotation), out += ',';
    AppendFloat(out, b.alpha), out += ',';
    AppendFloat(out, b.spin), out += ']';
  }
  out += ']';
}

// The line's fields in order, each after its text: 'i' a 32-bit integer, 'f' a 32-bit float, 'e'
// how the frame ended.
struct Field {
  const char* before;
  char kind;
};
constexpr Field kFields[] = {{"{\"frame\":", 'i'},
                             {",\"score\":", 'i'},
                             {",\"level\":", 'i'},
                             {",\"lives\":", 'i'},
                             {",\"bat\":", 'f'},
                             {",\"ball\":[", 'f'},
                             {",", 'f'},
                             {",", 'f'},
                             {",", 'f'},
                             {",", 'i'},
                             {"],\"bricks\":", 'i'},
                             {",\"angle\":", 'f'},
                             {",\"end\":", 'e'}};
constexpr const char* kEnds[] = {"null", "\"escape\"", "\"lost\""};

// Whether `token` is a value of `kind` written as AppendStateLine writes it; sets `number` for 'i'.
bool ReadsAsWritten(std::string_view token, char kind, int32_t& number) {
  if (kind == 'e') {
    for (const char* end : kEnds)
      if (token == end) return true;
    return false;
  }
  // Read with the C library (the browser's C++ library has no from_chars for floats), then written
  // again: only the game's own text of the value comes back the same, so what strtol and strtof
  // would also take (blanks, a plus sign, hexadecimal) is refused by the comparison.
  const std::string text(token);
  char* last = nullptr;
  std::string again;
  if (kind == 'i') {
    const long value = std::strtol(text.c_str(), &last, 10);
    number = static_cast<int32_t>(value);
    if (value != number) return false;
    AppendInt(again, number);
  } else {
    // No state of the game holds a NaN or an infinity, and the C libraries do not agree on how
    // they read and write one (the browser's reads "-nan" as a NaN without its sign): refused
    // alike by every reader.
    const float value = std::strtof(text.c_str(), &last);
    if (!std::isfinite(value)) return false;
    AppendFloat(again, value);
  }
  return *last == '\0' && again == token;
}

}  // namespace

bool ReadStateLine(std::string_view text, int32_t& frame, std::string& why) {
  int32_t field = 0;
  for (const Field& f : kFields) {
    const std::string_view before = f.before;
    field += 1;
    if (text.substr(0, before.size()) != before) {
      why = "field " + std::to_string(field) + " does not start with '" + std::string(before) + "'";
      return false;
    }
    text.remove_prefix(before.size());
    const size_t end = std::min(text.find_first_of(",]}"), text.size());
    int32_t number = 0;
    if (!ReadsAsWritten(text.substr(0, end), f.kind, number)) {
      why = "field " + std::to_string(field) + " after '" + std::string(before) +
            "' is not as the game writes it";
      return false;
    }
    if (field == 1) frame = number;
    text.remove_prefix(end);
  }
  if (text != "}") {
    why = "the line does not end after the field \"end\"";
    return false;
  }
  return true;
}

void AppendStateLine(std::string& out, const Game& g, int32_t frame, FrameEnd end,
                     WallInLine wall) {
  // The fields in kFields' order, each after its text, so the line is written as it is read.
  const Field* field = kFields;
  const auto put = [&](auto value) {
    out += (field++)->before;
    if constexpr (std::is_same_v<decltype(value), float>) {
      AppendFloat(out, value);
    } else {
      AppendInt(out, value);
    }
  };
  put(frame), put(g.score), put(g.level), put(g.lives), put(g.bat.x);
  put(g.ball.x), put(g.ball.y), put(g.ball.dx), put(g.ball.dy), put(g.ball.launched);
  put(g.bricks.Count()), put(g.bg.angle);
  out += field->before;
  out += kEnds[end == FrameEnd::kEscape ? 1 : end == FrameEnd::kLastBallLost ? 2 : 0];
  if (wall == WallInLine::kListed) AppendWall(out, g.bricks);
  out += "}\n";
}
