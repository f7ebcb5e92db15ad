#!/usr/bin/env bash
# The whole long game of the replay corpus, watched on Windows: orvanta-replay makes it a checked
# recording on Linux, and orvanta.exe --replay plays it under Wine at the game's own pace (about
# 8.5 minutes), checking every checkpoint; its verdict in the window's title, Escape ends it.
# Prints the frames, the level reached, the checkpoints passed, the verdict and the time it took. Too long for ./test, whose Wine checks watch its first minute; run
# it by hand after ./test (or tests/wine/run.sh) has built the exe and its Wine prefix.
#
#   bash bench/wine_long_game.sh [BUILD_ROOT]     (BUILD_ROOT: the Linux build, build/ by default)
#
# The exe is BUILD_ROOT-win/orvanta.exe (or $ORVANTA_WIN_BUILD/orvanta.exe). Exit status 0 every
# checkpoint passed; 1 the watching failed; 2 a bad setup.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/.." && pwd)
# shellcheck source=../tests/wine/lib.sh
source "$source_dir/tests/wine/lib.sh"

build_root=$(realpath -m "${1:-$source_dir/build}")
win_build=${ORVANTA_WIN_BUILD:-$build_root-win}
exe=$win_build/orvanta.exe
replay=$build_root/orvanta-replay
for file in "$exe" "$replay"; do
  [[ -x "$file" || -f "$file" ]] || { echo "no $file: run ./test first" >&2; exit 2; }
done

WORK=$(mktemp -d)
trap 'wine_cleanup; rm -rf "$WORK"' EXIT
trap 'exit 1' INT TERM

rec=$WORK/long_game.rec
"$replay" --record "$rec" "$source_dir/tests/replay_corpus/long_game.txt" >"$WORK/frames" ||
  { echo "orvanta-replay could not record the long game" >&2; exit 2; }
frames=$(wc -l <"$WORK/frames")
checkpoints=$(grep -c ' checkpoint ' "$rec")
last=$(tail -n 1 "$WORK/frames")

if ! start_desktop || ! prepare_prefix "$win_build/wineprefix"; then
  echo "no display or Wine prefix" >&2
  exit 2
fi
echo "watching $frames frames under Wine (about $((frames / 60)) s at 60 frames a second)..."
started=$SECONDS
wine "$exe" --replay "$(winepath -w "$rec")" >"$WORK/out" 2>"$WORK/err" &
pid=$!
window=$(find_game_window "$WINE_TIMEOUT") || { echo "no window within ${WINE_TIMEOUT}s" >&2; exit 1; }
# The recording has ended when the title gives its verdict after the name; Escape then ends the game.
deadline=$((SECONDS + frames / 60 * 3 + 120))
until [[ "$(xdotool getwindowname "$window" 2>/dev/null)" == *"long_game.rec: "* ]]; do
  kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)) || break
  sleep 0.5
done
took=$((SECONDS - started))
verdict=$(xdotool getwindowname "$window" 2>/dev/null)
xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key Escape
for ((i = 0; i < 150; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null
wait "$pid"
status=$?
level=$(sed -n 's/.*"level":\([0-9]*\).*/\1/p' <<<"$last")
echo "frames: $frames; level reached: $level; recording: $checkpoints checkpoints, $(wc -c <"$rec") bytes"
echo "last frame: $last"
echo "title: $verdict"
if [[ $status == 0 && ! -s "$WORK/err" && "$verdict" == *" $checkpoints checkpoints passed" ]]; then
  echo "orvanta.exe --replay: status 0 after $took s: all $checkpoints checkpoints passed"
  exit 0
fi
echo "orvanta.exe --replay: status $status after $took s: $(tr -d '\r' <"$WORK/err" | head -c 600)"
exit 1
