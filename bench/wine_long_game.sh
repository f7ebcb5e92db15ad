#!/usr/bin/env bash
# The whole long game of the replay corpus, watched on Windows: orvanta-replay makes it a checked
# recording on Linux, and orvanta.exe --replay plays it under Wine at the game's own pace (about
# 8.5 minutes), checking every checkpoint. Prints the frames, the level reached, the checkpoints
# passed and the time it took. Too long for ./test, whose Wine checks watch its first minute; run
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
timeout $((frames / 60 * 3 + 120)) wine "$exe" --replay "$(winepath -w "$rec")" >"$WORK/out" 2>"$WORK/err"
status=$?
took=$((SECONDS - started))
level=$(sed -n 's/.*"level":\([0-9]*\).*/\1/p' <<<"$last")
echo "frames: $frames; level reached: $level; recording: $checkpoints checkpoints, $(wc -c <"$rec") bytes"
echo "last frame: $last"
if [[ $status == 0 && ! -s "$WORK/err" ]]; then
  echo "orvanta.exe --replay: status 0 after $took s: all $checkpoints checkpoints passed"
  exit 0
fi
echo "orvanta.exe --replay: status $status after $took s: $(tr -d '\r' <"$WORK/err" | head -c 600)"
exit 1
