#!/usr/bin/env bash
# CPU per presented frame of the real game in a real window: each game binary given is started in
# a private Xvfb (the window tests' own, tests/window/lib.sh) on Mesa's llvmpipe with one
# rasterising thread, left on its first screen (the ball waiting), and measured over 600 frames
# after 120 frames of warm-up (ORVANTA_MEASURED_FRAMES, ORVANTA_WARM_UP_FRAMES) by the swap timer
# of bench/swap_timer.c, which notes the process's CPU time at every buffer swap.
# Not a test: the numbers depend on the machine and its load.
#
#   bash bench/window_cpu.sh BUILD_DIR [GAME ...]
#
# BUILD_DIR holds orvanta-swap-timer.so and, when no GAME is named, the game; a GAME may be any
# build's binary (today's against another commit's). ROUNDS (default 3) runs every binary that
# many times, in turn, so a change in load hits all. ORVANTA_GAME_ARGS gives every game arguments
# (--scale 2, say) and ORVANTA_SCREEN the X screen (1024x768x24 unless set; 2048x1536x24 has room
# for the window at scale 2). ORVANTA_WM=1 starts openbox on it, which full screen needs
# (ORVANTA_GAME_ARGS=--fullscreen). ORVANTA_PAD=1 plugs SDL's virtual game controller in from the start
# (tests/virtual_pad.c), to compare a frame's cost with a pad connected. Prints one line per run;
# exit status 1 when a run gave no measurement, 2 bad usage.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
(($# > 0)) || { echo "usage: bash bench/window_cpu.sh BUILD_DIR [GAME ...]" >&2; exit 2; }
build=$1
shift
[[ -f "$build/orvanta-swap-timer.so" ]] || { echo "window_cpu: no $build/orvanta-swap-timer.so (build with -DORVANTA_TESTS=ON)" >&2; exit 2; }
source "$source_dir/tests/window/lib.sh" "$build" "$source_dir"
games=("$@")
((${#games[@]} > 0)) || games=("$WT_GAME")
warm_up=${ORVANTA_WARM_UP_FRAMES:-120}
measured=${ORVANTA_MEASURED_FRAMES:-600}
log=$WT_TMP/swaps
read -r -a game_args <<<"${ORVANTA_GAME_ARGS:-}"

swaps_noted() { [[ -s "$log" ]] && (($(wc -l <"$log") > warm_up + measured)); }

# One run: the game started afresh, its swaps noted until the measured stretch is over.
measure() {
  WT_GAME=$1
  rm -f "$log"
  local preload="$WT_BUILD/orvanta-swap-timer.so"
  [[ "${ORVANTA_PAD:-}" == 1 ]] && preload+=" $WT_BUILD/orvanta-virtual-pad.so"
  LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=${LP_NUM_THREADS:-1} ORVANTA_PAD_AT_START=1 \
    ORVANTA_SWAP_LOG="$log" LD_PRELOAD="$preload" wt_start_game "${game_args[@]}"
  desktop_wait_until 120 swaps_noted || stop "$WT_GAME: no measurement, $(wc -l <"$log" 2>/dev/null || echo 0) frames"
  kill "$WT_GAME_PID" 2>/dev/null || true
  wt_wait_game_end 10
  # Lines warm_up and warm_up + measured (0-based): the instants and CPU times that bracket the stretch.
  awk -v first=$((warm_up + 1)) -v last=$((warm_up + measured + 1)) -v frames="$measured" -v game="$WT_GAME" '
    NR == first { wall0 = $1; cpu0 = $2 }
    NR == last {
      wall = ($1 - wall0) / 1e9; cpu = ($2 - cpu0) / 1e9
      printf "%s: frames %d cpu_s %.3f wall_s %.3f cpu_ms_per_frame %.3f fps %.1f\n",
             game, frames, cpu, wall, cpu * 1e3 / frames, frames / wall
    }' "$log"
}

wt_start_bench_screen
for ((round = 0; round < ${ROUNDS:-3}; ++round)); do
  for game in "${games[@]}"; do measure "$game"; done
done
