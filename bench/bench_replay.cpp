// How fast the game's frames run on the virtual platform with nothing drawn: the replay tool's
// speed (its goal is at least 100 000 frames a second on our 2-core machines), and what a
// recording's checkpoint adds to it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "app/recording/checkpoints.h"
#include "tests/game_setups.h"
#include "tools/headless_game.h"

namespace {

// Keeps the ball in play for ever: the bat is put under the ball before each frame and a lost
// ball's life is given back, so the wall is struck and cleared as in a long game.
void KeepPlaying(HeadlessGame& replay) {
  Game& g = replay.game;
  g.bat.x = std::clamp(static_cast<float>(static_cast<int32_t>(g.ball.x) - 40), 0.0f, 690.0f);
  g.ball.launched = 1;
  g.lives = 3;
}

void BM_DarkFrames(benchmark::State& state) {
  HeadlessGame replay({});
  setups::WallOfLevel(replay.game, static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    KeepPlaying(replay);
    benchmark::DoNotOptimize(replay.Step());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["level"] = replay.game.level;
  state.counters["score"] = replay.game.score;
}
BENCHMARK(BM_DarkFrames)->Arg(1)->Arg(9);

// A recording's checkpoint of a whole wall (the state line and the wall's digest), which the replay
// tool takes and compares after every 60th frame of a recording, and the game writes as often
// when it records: a sixtieth of it is what each frame costs more.
void BM_Checkpoint(benchmark::State& state) {
  HeadlessGame replay({});
  setups::WallOfLevel(replay.game, static_cast<int32_t>(state.range(0)));
  replay.Step();
  const Checkpoint recorded = TakeCheckpoint(replay.game, replay.frame(), FrameEnd::kGoOn);
  for (auto _ : state) {
    const Checkpoint played = TakeCheckpoint(replay.game, replay.frame(), FrameEnd::kGoOn);
    benchmark::DoNotOptimize(played.state == recorded.state && played.wall == recorded.wall);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bricks"] = replay.game.bricks.Count();
}
BENCHMARK(BM_Checkpoint)->Arg(1)->Arg(9);

// The same frames with the replay tool's per-frame line formatted, as the tool prints them.
void BM_DarkFramesWithJsonFloats(benchmark::State& state) {
  HeadlessGame replay({});
  std::string out;
  char text[32];
  for (auto _ : state) {
    KeepPlaying(replay);
    replay.Step();
    for (float v :
         {replay.game.ball.x, replay.game.ball.y, replay.game.ball.dx, replay.game.bg.angle})
      out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
    if (out.size() > 4096) out.clear();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DarkFramesWithJsonFloats);

}  // namespace
