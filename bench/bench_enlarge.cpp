// What showing the game at a scale costs a software OpenGL: the first screen (the ball waiting, the
// background turning) played on real OpenGL (headless EGL) with the window's scale 1, 2 and 3, and
// 1.25 to 1.8, each frame finished before the next. At scale k the frame is drawn as at 1 and then
// spread over a drawable k x k times as large, whose clear also grows; at a scale that is not whole
// it is enlarged by the next whole number and smoothed down; the difference from scale 1 is what
// the scale costs. Reports the CPU time of the whole process and the wall time per frame. Run it as
// docs/performance.md says, on one llvmpipe thread:
//   LP_NUM_THREADS=1 EGL_PLATFORM=surfaceless build/orvanta-bench --benchmark_filter='Scale|Smooth'
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>
#include <vector>

#include "draw/internal/smooth_pixels.h"
#include "tools/headless_game.h"

namespace {

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game's first screen shown at `scale`, frame by frame: CPU and wall time per frame.
void MeasureFrames(benchmark::State& state, double scale) {
  HeadlessGame replay(
      {}, CanvasKind::kLive, [](int32_t) { glFinish(); }, {}, scale);
  for (int32_t warmUp = 0; warmUp < 60; ++warmUp) replay.Step();
  double cpu = 0.0, wall = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    const double cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), wall0 = Seconds(CLOCK_MONOTONIC);
    replay.Step();
    cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    wall += Seconds(CLOCK_MONOTONIC) - wall0;
    frames += 1;
  }
  state.counters["cpu_ms"] = frames > 0 ? cpu * 1e3 / static_cast<double>(frames) : 0.0;
  state.counters["wall_ms"] = frames > 0 ? wall * 1e3 / static_cast<double>(frames) : 0.0;
}

void BM_ShownAtScale(benchmark::State& state) {
  MeasureFrames(state, static_cast<double>(state.range(0)));
}
BENCHMARK(BM_ShownAtScale)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// Scales that are not whole, in hundredths: 1.25, 1.5 and 1.75 (displays at 125, 150 and 175 %) and
// 1.8 (1440 x 1080, the picture full screen on 1920 x 1080, here without its black sides, whose
// clear costs a fraction of a millisecond): enlarged by 2 and smoothed.
void BM_ShownAtFractionalScale(benchmark::State& state) {
  MeasureFrames(state, static_cast<double>(state.range(0)) / 100.0);
}
BENCHMARK(BM_ShownAtFractionalScale)
    ->Arg(125)
    ->Arg(150)
    ->Arg(175)
    ->Arg(180)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// Of a smoothed frame, the part worked out on the CPU: the 800 x 600 frame read back (noise, as
// the pattern does not matter to the arithmetic) smoothed to the shown size, scale in hundredths.
void BM_SmoothPixels(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 100.0;
  const ShownSize shown = ShowAt(800, 600, scale);
  std::vector<uint8_t> frame(800 * 600 * 4), out;
  std::srand(1);
  for (uint8_t& byte : frame) byte = static_cast<uint8_t>(std::rand());
  for (auto _ : state) {
    SmoothPixels(frame, 800, 600, shown, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_SmoothPixels)->Arg(150)->Arg(180)->Unit(benchmark::kMillisecond);

}  // namespace
