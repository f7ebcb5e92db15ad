// What drawing only what shows saves on a software OpenGL: the game's first screen at a level,
// drawn on real OpenGL (headless EGL), frame by frame alternately with the savings and plainly,
// so both ways see the same screens under the same load. Reports the CPU time of the whole
// process per frame each way (a software renderer works in threads of its own), their ratio and
// the frames per second each way. Run it as docs/performance.md says, on one llvmpipe thread:
//   LP_NUM_THREADS=1 EGL_PLATFORM=surfaceless build/orvanta-bench --benchmark_filter=Drawn
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>
#include <string>

#include "tests/game_setups.h"
#include "tools/headless_game.h"

namespace {

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Time spent on frames drawn one way: process CPU and wall clock.
struct Spent {
  double cpu = 0.0, wall = 0.0;
  int64_t frames = 0;
};

// One frame, finished: a software renderer defers its work until the frame is flushed, so the
// swap waits for it, as a real window's frame does before it can be shown.
void TimedFrame(HeadlessGame& replay, Spent& spent) {
  const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  const double wall = Seconds(CLOCK_MONOTONIC);
  replay.Step();
  spent.cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
  spent.wall += Seconds(CLOCK_MONOTONIC) - wall;
  spent.frames += 1;
}

std::string Renderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* threads = std::getenv("LP_NUM_THREADS");
  return std::string(name != nullptr ? name : "?") +
         ", LP_NUM_THREADS=" + (threads != nullptr ? threads : "unset");
}

// The waiting ball's first screen of the level: the wall, the turning background, bat, ball,
// prompt and panel. From level 5 on the waiting ball strikes one brick in the first frame; the
// warm-up lets it fade, so the screen measured is the one a waiting player looks at.
void BM_DrawnFirstScreen(benchmark::State& state) {
  HeadlessGame replay({}, CanvasKind::kLive, [](int32_t) { glFinish(); });
  setups::WallOfLevel(replay.game, static_cast<int32_t>(state.range(0)));
  Canvas& canvas = *replay.canvas;
  for (int32_t warmUp = 0; warmUp < 60; ++warmUp) {
    canvas.SetFill(warmUp % 2 == 0 ? Canvas::Fill::kOnlyWhatShows : Canvas::Fill::kEverything);
    replay.Step();
  }
  Spent saved, plain;
  for (auto _ : state) {
    canvas.SetFill(Canvas::Fill::kOnlyWhatShows);
    TimedFrame(replay, saved);
    canvas.SetFill(Canvas::Fill::kEverything);
    TimedFrame(replay, plain);
  }
  const auto perFrame = [](const Spent& s) {
    return s.frames > 0 ? s.cpu / static_cast<double>(s.frames) : 0.0;
  };
  const auto fps = [](const Spent& s) {
    return s.wall > 0.0 ? static_cast<double>(s.frames) / s.wall : 0.0;
  };
  state.counters["saved_cpu_ms"] = perFrame(saved) * 1e3;
  state.counters["plain_cpu_ms"] = perFrame(plain) * 1e3;
  state.counters["ratio"] = perFrame(plain) > 0.0 ? perFrame(saved) / perFrame(plain) : 0.0;
  state.counters["saved_fps"] = fps(saved);
  state.counters["plain_fps"] = fps(plain);
  state.SetLabel(Renderer());
}
BENCHMARK(BM_DrawnFirstScreen)
    ->Arg(1)
    ->Arg(8)
    ->Arg(9)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
