#!/usr/bin/env bash
# How evenly the real game presents its frames, timed from outside: the game runs in a private
# Xvfb (the window tests' own, tests/window/lib.sh) with bench/swap_timer.c preloaded, which notes
# the instant of every buffer swap; then the share of frame-to-frame periods within 0.25 ms of the
# schedule's whole milliseconds (16 or 17 ms at full speed; 33 or 34 at 50 %) and the frames a
# second. Not a test: the numbers depend on the machine's load.
#
#   bash bench/frame_periods.sh [BUILD_DIR] [SECONDS] [SPEED]
#
# BUILD_DIR (default build) holds orvanta-swap-timer.so, and the game unless ORVANTA_GAME names
# another binary (to measure another build with the same timer). SECONDS (default 25) are timed
# after a 2 s start. SPEED (default 100) is the game's --speed, 50 to 100. Exit status 0 with the report, 1 when no report could be made (no X server,
# the game ended or showed no frames), 2 bad usage. ORVANTA_PAD=1 plugs SDL's virtual game
# controller in from the start (tests/virtual_pad.c), to see the pacing with a pad connected.
# ORVANTA_GAME_ARGS, ORVANTA_SCREEN and ORVANTA_WM are those of bench/window_cpu.sh: the pacing of
# a window at a scale (ORVANTA_SCREEN=1920x1080x24 ORVANTA_GAME_ARGS="--scale 1.5") or of full
# screen (ORVANTA_WM=1 ORVANTA_GAME_ARGS=--fullscreen). On a larger machine, `taskset -c 0,1` before
# the command keeps the game, its X server and its window manager on two cores.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build}
seconds=${2:-25}
speed=${3:-100}
readonly warmup=2
[[ "$seconds" =~ ^[0-9]+$ ]] && ((seconds > 0)) || { echo "frame_periods: SECONDS must be a whole number above 0" >&2; exit 2; }
[[ "$speed" =~ ^[0-9]+$ ]] && ((speed >= 50 && speed <= 100)) || { echo "frame_periods: SPEED must be a whole number from 50 to 100" >&2; exit 2; }
[[ -f "$build/orvanta-swap-timer.so" ]] || { echo "frame_periods: no $build/orvanta-swap-timer.so (build with -DORVANTA_TESTS=ON)" >&2; exit 2; }
source "$source_dir/tests/window/lib.sh" "$build" "$source_dir"
WT_GAME=${ORVANTA_GAME:-$WT_GAME}

read -r -a game_args <<<"${ORVANTA_GAME_ARGS:-}"
((speed == 100)) || game_args+=(--speed "$speed")

wt_start_bench_screen
preload="$WT_BUILD/orvanta-swap-timer.so"
[[ "${ORVANTA_PAD:-}" == 1 ]] && preload+=" $WT_BUILD/orvanta-virtual-pad.so"
ORVANTA_PAD_AT_START=1 ORVANTA_SWAP_LOG="$WT_TMP/swaps" LD_PRELOAD="$preload" wt_start_game "${game_args[@]}"
sleep $((warmup + seconds))
! wt_game_ended || stop "the game ended early, with status $(wt_game_status)"

python3 - "$WT_TMP/swaps" "$warmup" "$seconds" "$speed" <<'PY'
import math, sys
path, warmup, seconds, speed = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
# The schedule's periods: the whole milliseconds either side of the exact one (16 2/3 at full speed).
exact = 100000 / (60 * speed)
ticks = sorted({math.floor(exact), math.ceil(exact)})
stamps = [int(line.split()[0]) / 1e6 for line in open(path) if line.strip()]  # ms
if len(stamps) < 3:
    sys.exit("frame_periods: fewer than 3 frames were shown")
start = stamps[0] + warmup * 1000
timed = [t for t in stamps if start <= t <= start + seconds * 1000]
periods = [b - a for a, b in zip(timed, timed[1:])]
if not periods:
    sys.exit("frame_periods: no frames in the timed window")
on_tick = sum(1 for p in periods if min(abs(p - t) for t in ticks) <= 0.25)
fps = len(periods) / ((timed[-1] - timed[0]) / 1000)
periods.sort()
print(f"{len(periods)} frame periods over {(timed[-1] - timed[0]) / 1000:.1f} s: "
      f"{100 * on_tick / len(periods):.1f} % within 0.25 ms of {' or '.join(map(str, ticks))} ms, {fps:.2f} frames a second")
print(f"period ms: min {periods[0]:.2f}, median {periods[len(periods) // 2]:.2f}, "
      f"99th percentile {periods[int(len(periods) * 0.99)]:.2f}, max {periods[-1]:.2f}")
PY
