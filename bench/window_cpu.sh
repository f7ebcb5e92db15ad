#!/usr/bin/env bash
# CPU per presented frame of the real game in a real window: each game binary given is started
# in its own private Xvfb on Mesa's llvmpipe with one rasterising thread, left on its first screen
# (the ball waiting), and measured over 600 frames after 120 frames of warm-up by a preloaded
# frame counter (bench/window_frames.c). Not a test: the numbers depend on the machine and its load.
#   bench/window_cpu.sh BUILD/orvanta [OTHER/orvanta ...]
# ROUNDS (default 3) runs every binary that many times, in turn, so a change in load hits all.
# Needs Xvfb, xdpyinfo and a C compiler. Prints one line per run; exit status 1 on a failed run.
set -euo pipefail
(($# > 0)) || { echo "usage: $0 GAME [GAME...]" >&2; exit 2; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-window-cpu.XXXXXX")
xvfb=""
game=""
cleanup() {
  [[ -n "$game" ]] && kill -9 "$game" 2>/dev/null || true
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cc -shared -fPIC -O2 -o "$work/window_frames.so" "$here/window_frames.c" -ldl

# Waits up to $1 seconds for the file $2 to have content.
wait_for() {
  local tries=$(($1 * 10))
  while ((tries-- > 0)); do
    [[ -s "$2" ]] && return 0
    sleep 0.1
  done
  return 1
}

measure() {
  local binary=$1 out="$work/frames.txt" fdfile="$work/displayfd"
  rm -f "$out"
  : >"$fdfile"
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$fdfile" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  wait_for 30 "$fdfile" || { echo "Xvfb did not start" >&2; return 1; }
  DISPLAY=":$(head -1 "$fdfile")" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=1 \
    ORVANTA_FRAMES_OUT="$out" LD_PRELOAD="$work/window_frames.so" "$binary" >/dev/null 2>"$work/game.err" &
  game=$!
  local ok=0
  wait_for 120 "$out" || ok=1
  kill -9 "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
  if ((ok != 0)); then
    echo "$binary: no measurement ($(tail -1 "$work/game.err" 2>/dev/null))" >&2
    return 1
  fi
  echo "$binary: $(cat "$out")"
}

for ((round = 0; round < ${ROUNDS:-3}; ++round)); do
  for binary in "$@"; do measure "$binary"; done
done
