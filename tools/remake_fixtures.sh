#!/usr/bin/env bash
# Remakes every fixture that holds the game's play, after a rule of play was changed on purpose:
#   tests/replay_corpus/long_game.txt   the virtual player's long game, played again (orvanta-autoplay)
#   tests/replay_corpus/*.rec           each recording's checkpoints, from its own keys played again
#                                       (its comments, header and keys stay as they were)
#   tests/cli/test_recordings.sh        the long game's end: its last frame, score and level
#   docs/first-frame.png, docs/struck-brick.png   the README's pictures (tools/screenshots.sh)
# With the rules unchanged it changes nothing. It builds the two tools it needs first.
# Usage: tools/remake_fixtures.sh [BUILD_DIR]   (from anywhere; the repository's build/ by default,
# a build configured with -DORVANTA_TESTS=ON).
# Exit status: 0 remade; 1 the virtual player no longer plays its game through under the new rules
# (its line says how the game ended: teach it in tools/autoplay.cpp), or a recording could not be
# played again; 2 a bad command line or a build folder without the tests; 3 the build failed.
set -euo pipefail
say() { echo "remake_fixtures: $*" >&2; }
if (($# > 1)); then say "usage: tools/remake_fixtures.sh [BUILD_DIR]"; exit 2; fi
build=$(realpath -m "${1:-$(dirname "${BASH_SOURCE[0]}")/../build}")
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! grep -qs '^ORVANTA_TESTS:BOOL=ON$' "$build/CMakeCache.txt"; then
  say "'$build' is no build configured with the tests: cmake -S . -B $build -DORVANTA_TESTS=ON"
  exit 2
fi
cmake --build "$build" --target orvanta-replay orvanta-autoplay -j2 >"$build/remake_fixtures.log" 2>&1 ||
  { say "the build failed: $build/remake_fixtures.log"; exit 3; }
replay=$build/orvanta-replay
corpus=tests/replay_corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The long game: the virtual player plays it again, and only a game played through replaces it.
if ! "$build/orvanta-autoplay" >"$work/long_game.txt" 2>"$work/autoplay.err"; then
  say "the long game was not remade: $(cat "$work/autoplay.err")"
  exit 1
fi
cp "$work/long_game.txt" "$corpus/long_game.txt"

# Each recording: its keys (the header kept, so the run ends at its last key as the recording
# did) played again with --record, which writes the checkpoints of the game the rules now make.
for rec in "$corpus"/*.rec; do
  header=$(grep -n '^recording ' "$rec" | head -n 1 | cut -d: -f1)
  if [[ -z $header ]]; then say "$rec has no 'recording' header: it is no recording"; exit 1; fi
  grep -v ' checkpoint ' "$rec" >"$work/keys.txt"
  if ! "$replay" --record "$work/made.rec" "$work/keys.txt" >/dev/null 2>"$work/replay.err"; then
    say "$rec was not remade: $(cat "$work/replay.err")"
    exit 1
  fi
  { head -n "$header" "$rec"; tail -n +2 "$work/made.rec"; } >"$work/remade.rec"
  cp "$work/remade.rec" "$rec"
done

# The long game's end, as the recordings' test pins it.
pinned='{"frame":[0-9]*,"score":[0-9]*,"level":[0-9]*,"lives":-1,'
test_file=tests/cli/test_recordings.sh
if [[ $(grep -c "\^$pinned" "$test_file") != 1 ]]; then
  say "$test_file no longer pins the long game's end in one line like '^$pinned'"
  exit 1
fi
old=$(grep -o "\^$pinned" "$test_file" | cut -c2-)
new=$("$replay" "$corpus/long_game.txt" | tail -n 1 | grep -o "^$pinned") ||
  { say "the long game does not end by its last ball: $("$replay" "$corpus/long_game.txt" | tail -n 1)"; exit 1; }
sed -i "s/\^$pinned/^$new/" "$test_file"

EGL_PLATFORM=surfaceless bash tools/screenshots.sh "$build"

frames() { grep -o '[0-9]*' <<<"$1" | head -n 1 | sed ':a;s/\B[0-9]\{3\}\>/ &/;ta'; }
if [[ $old != "$new" ]]; then
  say "the long game now ends ${new%,} instead of ${old%,}; the docs that quote its length:"
  grep -rn "$(frames "$old") frames" README.md docs >&2 || true
fi
git status --short -- "$corpus" "$test_file" docs/*.png 2>/dev/null || true
