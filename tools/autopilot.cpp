// orvanta-autopilot: plays a game by itself on the virtual platform and prints the key script of
// it, for long games in the replay corpus.
//
//   orvanta-autopilot LEVEL
//
// The bat follows the ball, meeting it off-centre so that it flies towards the bricks still
// standing, and Enter launches each fresh ball. The script ends with Escape 60 frames into level
// LEVEL. Each decision is a key event handed to the running game before the frame it belongs to,
// so the printed script plays exactly this game in the replay tool and in the browser.
// Exit status: 0 the script is printed; 1 the game ended before LEVEL; 2 a bad command line.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/key_script.h"
#include "tools/replay.h"

namespace {

constexpr int32_t kFramesIntoLevel = 60;
constexpr int32_t kMostFrames = 1000000;  // a game that long has lost its way

// Where the bat's centre should be: off the ball's centre by as much as sends the ball, after the
// bounce (dx = offset / 14), onto the lowest standing brick nearest to it.
float BatTarget(const Game& g) {
  const float ball = g.ball.x + 10.0f;
  const TBrick* aim = nullptr;
  for (int32_t i = 0; i < g.bricks.Count(); ++i) {
    const TBrick& b = g.bricks.At(i);
    if (b.hit != 0) continue;
    const auto away = [&](const TBrick& brick) { return std::fabs(static_cast<float>(brick.x) + 40.0f - ball); };
    if (aim == nullptr || b.y > aim->y || (b.y == aim->y && away(b) < away(*aim))) aim = &b;
  }
  if (aim == nullptr) return ball;
  const float frames = std::max(1.0f, (561.0f - static_cast<float>(aim->y + 30)) / 7.0f);
  const float dx = std::clamp((static_cast<float>(aim->x) + 40.0f - ball) / frames, -4.5f, 4.5f);
  return std::clamp(ball - dx * 14.0f, 55.0f, 745.0f);
}

// The arrow to hold in the next frame: 39, 37 or 0 for none.
int32_t ArrowFor(const Game& g) {
  const float bat = g.bat.x + 55.0f;
  const float target = BatTarget(g);
  if (bat < target - 4.0f) return 39;
  if (bat > target + 4.0f) return 37;
  return 0;
}

class Pilot {
 public:
  void Add(int32_t frame, int32_t query, EventKind kind, int32_t code) {
    const KeyEvent event{frame, query, kind, code};
    virtual_platform::AddEvent(event);
    events_.push_back(event);
  }

  void Steer(int32_t frame, int32_t arrow) {
    if (arrow == held_) return;
    if (held_ != 0) Add(frame, 1, EventKind::kUp, held_);
    if (arrow != 0) Add(frame, 1, EventKind::kDown, arrow);
    held_ = arrow;
  }

  // Enter down before the ball's query while the ball waits, up in the next frame: one press each.
  void Launch(int32_t frame, bool waiting) {
    if (enterHeld_) Add(frame, 1, EventKind::kUp, 13);
    enterHeld_ = waiting && !enterHeld_;
    if (enterHeld_) Add(frame, 3, EventKind::kDown, 13);
  }

  const std::vector<KeyEvent>& events() const { return events_; }

 private:
  std::vector<KeyEvent> events_;
  int32_t held_ = 0;
  bool enterHeld_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  int32_t level = 0;
  const std::string text = argc == 2 ? argv[1] : "";
  if (std::from_chars(text.data(), text.data() + text.size(), level).ec != std::errc() || level < 2) {
    std::fprintf(stderr, "usage: orvanta-autopilot LEVEL   (LEVEL from 2)\n");
    return 2;
  }
  Replay replay({});
  Pilot pilot;
  int32_t levelFrom = 0;
  for (int32_t frame = 1; frame < kMostFrames; ++frame) {
    const Game& game = replay.game;  // as frame - 1 left it
    if (game.level >= level && levelFrom == 0) levelFrom = frame;
    if (levelFrom != 0 && frame - levelFrom >= kFramesIntoLevel) {
      pilot.Steer(frame, 0);
      pilot.Add(frame, 4, EventKind::kDown, 27);
      break;
    }
    pilot.Steer(frame, ArrowFor(game));
    pilot.Launch(frame, game.ball.launched == 0);
    if (replay.Step() != FrameEnd::kGoOn) {
      std::fprintf(stderr, "orvanta-autopilot: the game ended at frame %d, on level %d\n", frame, game.level);
      return 1;
    }
  }
  std::printf("# A whole game played by tools/autopilot.cpp (orvanta-autopilot %d): the bat follows the ball\n"
              "# until level %d, then Escape.\n", level, level);
  for (const KeyEvent& event : pilot.events()) std::printf("%s\n", PrintEvent(event).c_str());
  return 0;
}
