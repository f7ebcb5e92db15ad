// What the controllers add to a frame: the merging of the keyboard and four pads' readings, as a
// platform does it each frame, against the keyboard's alone; and a whole dark frame of the game
// with four pads read at every keyboard query, against one without.
#include <benchmark/benchmark.h>

#include "app/input/input_sources.h"
#include "app/input/pad_keys.h"
#include "tools/headless_game.h"

namespace {

// Four pads, their sticks wandering across the thresholds, read into the model once.
void ReadPads(InputSources& sources, Keyboard& keyboard, PadKeys (&pads)[4], int32_t tick) {
  for (int32_t i = 0; i < 4; ++i) {
    PadReading reading;
    reading.stickX = static_cast<float>((tick + 13 * i) % 64 - 32) / 32.0f;
    reading.south = (tick + i) % 40 == 0;
    sources.Report(keyboard, i, pads[i].Keys(reading));
  }
}

void BM_FourPadsRead(benchmark::State& state) {
  Keyboard keyboard;
  InputSources sources;
  PadKeys pads[4];
  int32_t tick = 0;
  for (auto _ : state) {
    ReadPads(sources, keyboard, pads, tick++);
    benchmark::DoNotOptimize(keyboard.Held(39));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FourPadsRead);

// A frame of the game (the ball waiting, nothing drawn), its keyboard queries pumping four idle
// pads (range 1) or none (range 0).
void BM_FrameWithPads(benchmark::State& state) {
  const bool withPads = state.range(0) != 0;
  InputSources sources;
  PadKeys pads[4];
  auto onPump = [&](Keyboard& keyboard) {
    if (!withPads) return;
    for (int32_t i = 0; i < 4; ++i) sources.Report(keyboard, i, pads[i].Keys(PadReading{}));
  };
  HeadlessGame game({}, CanvasKind::kDark, {}, onPump);
  for (auto _ : state) benchmark::DoNotOptimize(game.Step());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithPads)->Arg(0)->Arg(1);

}  // namespace
