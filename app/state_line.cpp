// The state line: see state_line.h. Built by appending, so the replay tool's hundreds of
// thousands of lines a second cost no allocation each.
#include "app/state_line.h"

#include "app/float_text.h"

namespace {

// The shortest decimal that reads back to the same 32-bit float.
void AppendFloat(std::string& out, float value) { AppendFloatText(out, value); }

void AppendInt(std::string& out, int32_t value) { out += std::to_string(value); }

void AppendWall(std::string& out, const BrickList& bricks) {
  out += ",\"wall\":[";
  for (int32_t i = 0; i < bricks.Count(); ++i) {
    const TBrick& b = bricks.At(i);
    out += i == 0 ? "[" : ",[";
    for (int32_t v : {b.x, b.y, b.r, b.g, b.b, static_cast<int32_t>(b.hit)}) AppendInt(out, v), out += ',';
    AppendFloat(out, b.rotation), out += ',';
    AppendFloat(out, b.alpha), out += ',';
    AppendFloat(out, b.spin), out += ']';
  }
  out += ']';
}

}  // namespace

void AppendStateLine(std::string& out, const Game& g, int32_t frame, FrameEnd end, WallInLine wall) {
  out += "{\"frame\":", AppendInt(out, frame);
  out += ",\"score\":", AppendInt(out, g.score);
  out += ",\"level\":", AppendInt(out, g.level);
  out += ",\"lives\":", AppendInt(out, g.lives);
  out += ",\"bat\":", AppendFloat(out, g.bat.x);
  out += ",\"ball\":[", AppendFloat(out, g.ball.x);
  out += ',', AppendFloat(out, g.ball.y);
  out += ',', AppendFloat(out, g.ball.dx);
  out += ',', AppendFloat(out, g.ball.dy);
  out += ',', AppendInt(out, g.ball.launched);
  out += "],\"bricks\":", AppendInt(out, g.bricks.Count());
  out += ",\"angle\":", AppendFloat(out, g.bg.angle);
  out += ",\"end\":";
  out += end == FrameEnd::kEscape ? "\"escape\"" : end == FrameEnd::kLost ? "\"lost\"" : "null";
  if (wall == WallInLine::kListed) AppendWall(out, g.bricks);
  out += "}\n";
}

