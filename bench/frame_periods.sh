#!/usr/bin/env bash
# How evenly the real game presents its frames, timed from outside: the game runs in a private
# Xvfb with bench/swap_timer.c preloaded, which notes the instant of every buffer swap; then the
# share of frame-to-frame periods within 0.25 ms of 16 or 17 ms and the frames a second.
# Starts and stops only its own Xvfb and game. Not a test: the numbers depend on the machine's load.
#
#   bash bench/frame_periods.sh [BUILD_DIR] [SECONDS]
#
# BUILD_DIR (default build) holds orvanta-swap-timer.so, and the game unless ORVANTA_GAME names
# another binary (to measure another build with the same timer). SECONDS (default 25) are timed
# after a 2 s start. Exit status 0 with the report, 1 when the game showed no frames, 2 bad usage.
set -euo pipefail
export LC_ALL=C

build=$(realpath "${1:-build}")
seconds=${2:-25}
game=${ORVANTA_GAME:-$build/orvanta}
timer=$build/orvanta-swap-timer.so
readonly warmup=2
[[ "$seconds" =~ ^[0-9]+$ ]] && ((seconds > 0)) || { echo "frame_periods: SECONDS must be a whole number above 0" >&2; exit 2; }
[[ -x "$game" ]] || { echo "frame_periods: no game at $game (build it first)" >&2; exit 2; }
[[ -f "$timer" ]] || { echo "frame_periods: no $timer (build with -DORVANTA_TESTS=ON)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "frame_periods: needs Xvfb (./test installs it)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

: >"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "frame_periods: Xvfb did not start" >&2; exit 1; }

DISPLAY=":$(head -n1 "$work/display")" LD_PRELOAD="$timer" ORVANTA_SWAP_LOG="$work/swaps" \
  "$game" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
sleep $((warmup + seconds))
kill -0 "$game_pid" 2>/dev/null || { echo "frame_periods: the game ended early: $(head -c 300 "$work/game.err")" >&2; exit 1; }

python3 - "$work/swaps" "$warmup" "$seconds" <<'PY'
import sys
path, warmup, seconds = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
stamps = [int(line) / 1e6 for line in open(path) if line.strip()]  # ms
if len(stamps) < 3:
    sys.exit("frame_periods: fewer than 3 frames were shown")
start = stamps[0] + warmup * 1000
timed = [t for t in stamps if start <= t <= start + seconds * 1000]
periods = [b - a for a, b in zip(timed, timed[1:])]
if not periods:
    sys.exit("frame_periods: no frames in the timed window")
on_tick = sum(1 for p in periods if min(abs(p - 16), abs(p - 17)) <= 0.25)
fps = len(periods) / ((timed[-1] - timed[0]) / 1000)
periods.sort()
print(f"{len(periods)} frame periods over {(timed[-1] - timed[0]) / 1000:.1f} s: "
      f"{100 * on_tick / len(periods):.1f} % within 0.25 ms of 16 or 17 ms, {fps:.1f} frames a second")
print(f"period ms: min {periods[0]:.2f}, median {periods[len(periods) // 2]:.2f}, "
      f"99th percentile {periods[int(len(periods) * 0.99)]:.2f}, max {periods[-1]:.2f}")
PY
