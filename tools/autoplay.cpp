// orvanta-autoplay: a virtual player that plays a long game on the virtual platform and prints its
// keys as a key script: the long game of the replay corpus (tests/replay_corpus/long_game.txt).
//
//   orvanta-autoplay [--clear N]
//
// It clears N walls (3 without --clear), losing one ball on purpose before each and the last ball
// after, so the game goes through every level advance and every lost ball and ends by its last
// ball. It steers the bat with the arrows as a player would, aims each return at the standing brick
// the ball would reach soonest, lets its arrows auto-repeat, and switches to another program now
// and then with an arrow held. Deterministic: the same script every run.
//
// Exit status: 0 the game went as planned; 1 it did not (the line says how it ended); 2 a bad
// command line.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/input/scripted_keys.h"
#include "app/recording/key_script.h"
#include "objects/keys.h"
#include "tools/headless_game.h"

namespace {

constexpr float kBatRow = 560.0f;  // the ball's top when its bottom reaches the bat
constexpr float kBallRightmost = 780.0f;
constexpr float kMissesBelow = 200.0f;  // a bat left of this misses a ball falling from x = 380
constexpr int32_t kWidestAim = 60;      // the ball's centre from the bat's; 65 would just miss
constexpr int32_t kRepeatEvery = 10;    // frames between auto-repeats of a held arrow
constexpr int32_t kSwitchEvery = 4000;  // frames between switches to another program
constexpr int32_t kSwitchFor = 30;      // frames away

struct Brick {
  float x, y;
};

// Where the ball's left edge will be when it comes down to the bat, bouncing off the side walls.
float LandingX(const TBall& ball) {
  float x = ball.x, y = ball.y, dx = ball.dx;
  while (y < kBatRow) {
    x = x + dx;
    y = y + 7.0f;
    if (x < 0.0f || x > kBallRightmost) dx = -dx;
  }
  return x;
}

// The offset of the ball's centre from the bat's (which sets its sideways speed, offset / 14) that
// sends it soonest into a standing brick, from where it will land.
int32_t AimOffset(const Game& game, float landing) {
  std::vector<Brick> standing;
  for (int32_t i = 0; i < game.bricks.Count(); ++i) {
    const TBrick& b = game.bricks.At(i);
    if (b.hit == 0) standing.push_back({static_cast<float>(b.x), static_cast<float>(b.y)});
  }
  int32_t best = 0;
  int32_t soonest = 1 << 30;
  for (int32_t offset = -kWidestAim; offset <= kWidestAim; offset += 3) {
    float x = landing, y = kBatRow - 6.0f, dx = static_cast<float>(offset) / 14.0f;
    for (int32_t t = 1; t < 400 && y > -20.0f; ++t) {
      x += dx;
      y -= 7.0f;
      if (x < 0.0f || x > kBallRightmost) dx = -dx;
      const bool struck = std::any_of(standing.begin(), standing.end(), [&](const Brick& b) {
        return x + 10.0f > b.x && x + 10.0f < b.x + 80.0f && y > b.y && y < b.y + 30.0f;
      });
      if (struck && t < soonest) {
        soonest = t;
        best = offset;
      }
      if (struck) break;
    }
  }
  return best;
}

class VirtualPlayer {
 public:
  explicit VirtualPlayer(int32_t walls) : walls_(walls) {}

  // Decides the keys of frame `frame` from the game as the frame before left it.
  void Plan(const Game& game, int32_t frame) {
    planned_.clear();
    pumps_ = 0;
    if (away_ > 0) {
      if (--away_ == 0) planned_.push_back({frame, 4, EventKind::kActivate, 0});
      return;
    }
    if (frame % kSwitchEvery == 0 && held_ != 0) {
      planned_.push_back({frame, 2, EventKind::kDeactivate, 0});
      held_ = 0;
      away_ = kSwitchFor;
      return;
    }
    if (game.level !=
        level_) {  // the first ball of the game is lost, and after the last wall every one
      level_ = game.level;
      loseNext_ = level_ == 1 || level_ > walls_;
    }
    if (enterDown_) {
      planned_.push_back({frame, 1, EventKind::kUp, kKeyEnter});
      enterDown_ = false;
    }
    const bool waiting = game.ball.launched == 0;
    if (waiting) losing_ = loseNext_;
    Steer(game, frame, losing_ ? 0.0f : Target(game));
    // Launched from a bat parked well left of it, the waiting ball falls straight past; else it
    // is launched from a bat waiting under it.
    const bool ready =
        losing_ ? game.bat.x < kMissesBelow : std::abs(game.bat.x - Target(game)) < TBat::kSpeed;
    if (waiting && ready) {
      planned_.push_back({frame, 3, EventKind::kDown, kKeyEnter});
      enterDown_ = true;
      if (losing_) loseNext_ = level_ > walls_;
    }
  }

  // Hands the keyboard the planned events of this keyboard query.
  void Pump(Keyboard& keyboard) {
    pumps_ += 1;
    for (const KeyEvent& event : planned_)
      if (event.query == pumps_) Deliver(event, keyboard);
  }

 private:
  uint32_t NextRandom() {
    random_ = random_ * 1664525u + 1013904223u;
    return random_ >> 8;
  }

  // Where the bat's left edge should go to return the ball in play.
  float Target(const Game& game) {
    const TBall& ball = game.ball;
    if (ball.launched == 0) return ball.x + 10.0f - 55.0f;
    if (ball.dy < 0.0f) {
      aimed_ = false;
      return ball.x - 45.0f;
    }
    const float landing = LandingX(ball);
    // A ball that meets the bat outside the window's edges stays trapped there for good: its
    // sideways speed turns round in every frame. The player lets it fall instead.
    if (landing < 0.0f || landing > kBallRightmost) return landing < 0.0f ? 690.0f : 0.0f;
    if (!aimed_) {
      // A return that struck nothing may come round again for ever: then aim off at random.
      offset_ = AimOffset(game, landing);
      if (game.score == scoreAtAim_)
        offset_ = std::clamp(offset_ + static_cast<int32_t>(NextRandom() % 61) - 30, -kWidestAim,
                             kWidestAim);
      scoreAtAim_ = game.score;
      aimed_ = true;
    }
    return landing + 10.0f - 55.0f - static_cast<float>(offset_);
  }

  // Holds the arrow towards `target`, or none when the bat is there, repeating what stays held.
  // "There" is within half a step either way, so the bat settles at whatever its speed.
  void Steer(const Game& game, int32_t frame, float target) {
    target = std::clamp(target, 0.0f, 690.0f);
    const float there = TBat::kSpeed / 2.0f;
    const int32_t want = game.bat.x < target - there   ? kKeyRight
                         : game.bat.x > target + there ? kKeyLeft
                                                       : 0;
    if (want != held_) {
      if (held_ != 0) planned_.push_back({frame, 1, EventKind::kUp, held_});
      if (want != 0) planned_.push_back({frame, 1, EventKind::kDown, want});
      held_ = want;
      heldSince_ = frame;
    } else if (held_ != 0 && (frame - heldSince_) % kRepeatEvery == 0) {
      planned_.push_back({frame, 2, EventKind::kRepeat, held_});
    }
  }

  int32_t walls_;
  std::vector<KeyEvent> planned_;
  int32_t pumps_ = 0;
  int32_t held_ = 0;  // the arrow held, 0 for none
  int32_t heldSince_ = 0;
  bool enterDown_ = false;
  int32_t away_ = 0;  // frames still to spend in another program
  int32_t level_ = 0;
  bool loseNext_ = false;  // the next ball launched is to be lost
  bool losing_ = false;    // the ball in play is being lost
  bool aimed_ = false;
  int32_t offset_ = 0;
  int32_t scoreAtAim_ = -1;
  uint32_t random_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  int32_t walls = 3;
  if (argc == 3 && std::string(argv[1]) == "--clear") {
    const char* end = argv[2] + std::string(argv[2]).size();
    if (std::from_chars(argv[2], end, walls).ptr != end || walls < 0 || walls > 7) {
      std::fprintf(stderr, "orvanta-autoplay: --clear takes a number from 0 to 7\n");
      return 2;
    }
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: orvanta-autoplay [--clear N]\n");
    return 2;
  }
  VirtualPlayer player(walls);
  HeadlessGame game({}, CanvasKind::kDark, {},
                    [&player](Keyboard& keyboard) { player.Pump(keyboard); });
  std::string script =
      "# A long game played by orvanta-autoplay --clear " + std::to_string(walls) + ".\n";
  game.window.RecordKeys([&script](const KeyEvent& event) { script += PrintEvent(event) + '\n'; });
  FrameEnd end = FrameEnd::kGoOn;
  while (end == FrameEnd::kGoOn && game.frame() < 1000000) {
    player.Plan(game.game, game.frame() + 1);
    end = game.Step();
  }
  std::fputs(script.c_str(), stdout);
  const Game& g = game.game;
  std::fprintf(stderr, "orvanta-autoplay: %d frames, level %d, score %d, ended %s\n", game.frame(),
               g.level, g.score, end == FrameEnd::kLastBallLost ? "by the last ball" : "otherwise");
  return end == FrameEnd::kLastBallLost && g.level == walls + 1 ? 0 : 1;
}
