#!/usr/bin/env bash
# Remakes every committed file that the rules of play make, after a rule was changed on purpose:
#   tests/replay_corpus/long_game.txt   the virtual player's long game, played again (orvanta-autoplay)
#   tests/replay_corpus/*.rec           each recording's checkpoints, from its own keys played again
#                                       (its comments, header and keys stay as they were)
#   tests/recording_verdicts/*.rec      the recording verdicts' cases, made again by their
#                                       make_cases.py from the remade played_on_linux.rec
#   tests/cli/test_recordings.sh        the long game's end: its last frame, score and level
#   docs/first-frame.png, docs/struck-brick.png   the README's pictures (tools/screenshots.sh)
# Everything is made in a scratch copy first; only when all of it is made are the files that
# differ moved in, so a run that fails changes nothing. With the rules unchanged it changes nothing.
# The font and the icons come from their own inputs, not the rules: tools/make_font.py and
# tools/make_icons.sh remake them, and their tests say when to.
# Usage: tools/remake_fixtures.sh [BUILD_DIR]   (from anywhere; the repository's build/ by default,
# a build configured with -DORVANTA_TESTS=ON). It builds the two tools it needs first.
# ORVANTA_REMAKE_REPLAY, when set, names the replay tool the recordings are played by instead of
# BUILD_DIR's (its test plays by one with a rule changed).
# Exit status: 0 remade (or nothing to remake); 1 something could not be made again (the virtual
# player no longer plays its game through under the new rules, and its line says how the game
# ended: teach it in tools/autoplay.cpp; or a recording could not be played again); 2 a bad command
# line or a build folder without the tests; 3 the build failed.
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
replay=${ORVANTA_REMAKE_REPLAY:-$build/orvanta-replay}
corpus=tests/replay_corpus
verdicts=tests/recording_verdicts
pin_file=tests/cli/test_recordings.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The scratch copy: the same paths below $made, the hand-written files beside the made ones, so
# each generator finds its inputs where it looks for them.
made=$work/made
mkdir -p "$made/tests/cli" "$made/docs"
cp -R "$corpus" "$verdicts" "$made/tests/"
cp "$pin_file" "$made/$pin_file"

# The long game: the virtual player plays it again.
if ! "$build/orvanta-autoplay" >"$made/$corpus/long_game.txt" 2>"$work/autoplay.err"; then
  say "the long game was not remade: $(cat "$work/autoplay.err")"
  exit 1
fi

# Each recording: its keys alone, header and checkpoints made comments (a recording without its
# checkpoints would be refused; its lines keep their numbers for a message), played with --record for as many frames as the recording ran,
# which writes the checkpoints of the game the rules now make. Its comments and header go on top.
n=0
for rec in "$corpus"/*.rec; do
  n=$((n + 1))
  header=$(grep -n '^recording ' "$rec" | head -n 1 | cut -d: -f1)
  last=$(grep ' checkpoint ' "$rec" | tail -n 1 | cut -d' ' -f1)
  if [[ -z $header || -z $last ]]; then say "$rec has no 'recording' header or no checkpoint: it is no recording"; exit 1; fi
  sed -e '/ checkpoint /s/^/# /' -e '/^recording /s/^/# /' "$rec" >"$work/keys-$n.txt"
  if ! "$replay" --frames "$last" --record "$work/made-$n.rec" "$work/keys-$n.txt" >/dev/null 2>"$work/replay.err"; then
    say "$rec was not remade: $(sed "s|$work/keys-$n.txt|$rec|" "$work/replay.err")"
    exit 1
  fi
  { head -n "$header" "$rec"; tail -n +2 "$work/made-$n.rec"; } >"$made/$rec"
done

# The verdicts' cases, made by their own script from the remade recording it starts from.
if ! python3 "$made/$verdicts/make_cases.py" 2>"$work/cases.err"; then
  say "the recording verdicts' cases were not remade: $(tail -n 1 "$work/cases.err")"
  exit 1
fi

# The long game's end, as the recordings' test pins it.
pinned='{"frame":[0-9]*,"score":[0-9]*,"level":[0-9]*,"lives":-[0-9]*,'
if [[ $(grep -c "\^$pinned" "$pin_file") != 1 ]]; then
  say "$pin_file no longer pins the long game's end in one line like '^$pinned'"
  exit 1
fi
old=$(grep -o "\^$pinned" "$pin_file" | cut -c2-)
end=$("$replay" "$made/$corpus/long_game.txt" | tail -n 1)
new=$(grep -o "^$pinned" <<<"$end") || { say "the long game does not end by its last ball: $end"; exit 1; }
sed -i "s/\^$pinned/^$new/" "$made/$pin_file"

if ! EGL_PLATFORM=surfaceless bash tools/screenshots.sh "$build" "$made" 2>"$work/shots.err"; then
  say "the README's pictures were not remade: $(tail -n 1 "$work/shots.err")"
  exit 1
fi

# What differs. A picture counts as changed only when its pixels do (another zlib packs the same
# pixels into other bytes), when ImageMagick is there to say so.
same() {  # same MADE COMMITTED
  if [[ $1 == *.png ]] && command -v convert >/dev/null; then
    cmp -s <(convert "$1" -depth 8 pam:- 2>/dev/null) <(convert "$2" -depth 8 pam:- 2>/dev/null)
  else
    cmp -s "$1" "$2"
  fi
}
changed=()
for file in "$corpus"/long_game.txt "$corpus"/*.rec "$pin_file" docs/first-frame.png docs/struck-brick.png; do
  same "$made/$file" "$file" || changed+=("$file")
done
for file in "$made/$verdicts"/*.rec; do
  file=${file#"$made/"}
  [[ -f $file ]] && same "$made/$file" "$file" || changed+=("$file")
done
gone=()
for file in "$verdicts"/*.rec; do
  [[ -f $made/$file ]] || gone+=("$file")
done

# Everything is made: now the tree changes, and only where something differs.
for file in "${changed[@]}"; do
  cp "$made/$file" "$file.remade" && mv "$file.remade" "$file"
  echo "remade $file"
done
for file in "${gone[@]}"; do
  rm "$file"
  echo "removed $file (its case is no longer made)"
done
((${#changed[@]} + ${#gone[@]})) || echo "nothing changed: every file the rules make is as they make it"

frames() { grep -o '[0-9]*' <<<"$1" | head -n 1 | sed ':a;s/\B[0-9]\{3\}\>/ &/;ta'; }
if [[ $old != "$new" ]]; then
  say "the long game now ends ${new%,} instead of ${old%,}; the docs that quote its length:"
  grep -rn "$(frames "$old") frames" README.md docs >&2 || true
fi
