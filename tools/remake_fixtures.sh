#!/usr/bin/env bash
# Remakes every generated file that is committed; first those the rules of play make, for after a
# rule was changed on purpose:
#   tests/replay_corpus/long_game.txt   the virtual player's long game, played again (orvanta-autoplay)
#   tests/replay_corpus/*.rec           each recording's checkpoints, from its own keys played again
#                                       (its comments, header and keys stay as they were, the
#                                       header naming the rules the game is now played by)
#   tests/recording_verdicts/*.rec      the recording verdicts' cases, made again by their
#                                       make_cases.py from the remade played_on_linux.rec
#   tests/cli/test_recordings.sh        the long game's end: its last frame, score, level, spare balls
#   docs/first-frame.png, docs/struck-brick.png   the README's pictures (tools/screenshots.sh)
# and, that one command leaves every generated file as its generator makes it, the two made from
# inputs of their own rather than the rules:
#   draw/internal/font.gen.cpp          the built-in font (tools/make_font.py, from tools/font.txt)
#   assets/icon/*, app/platform/sdl/icon_pixels.gen.h   the icon (tools/make_icons.sh, which
#                                       installs its SVG renderer and ImageMagick when missing)
# Everything is made in a scratch copy first; only when all of it is made are the files that
# differ moved in, so a run that fails changes nothing. With the rules unchanged it changes nothing.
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
mkdir -p "$made/tests/cli" "$made/docs" "$made/draw/internal"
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
  # The header names the rules the recording now holds a game of: a header written before rules
  # were named holds the first, and stays as it is while they still hold.
  was=$(sed -n "${header}p" "$rec" | sed -nE 's/.* rules ([0-9]+)$/\1/p')
  now=$(head -n 1 "$work/made-$n.rec" | sed -nE 's/.* rules ([0-9]+)$/\1/p')
  line=$(sed -n "${header}p" "$rec")
  [[ ${was:-1} == "${now:-1}" ]] || line="$(sed -E 's/ rules [0-9]+$//' <<<"$line") rules $now"
  { head -n "$((header - 1))" "$rec"; echo "$line"; tail -n +2 "$work/made-$n.rec"; } >"$made/$rec"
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

if ! python3 tools/make_font.py >"$made/draw/internal/font.gen.cpp" 2>"$work/font.err"; then
  say "the font was not remade: $(tail -n 1 "$work/font.err")"
  exit 1
fi
if ! bash tools/make_icons.sh "$made" >/dev/null 2>"$work/icons.err"; then
  say "the icon was not remade: $(tail -n 1 "$work/icons.err")"
  exit 1
fi

# What differs. A picture counts as changed only when its pixels do (another zlib packs the same
# pixels into other bytes), when ImageMagick and icotool are there to say so.
same_pixels() { cmp -s <(convert "$1" -depth 8 pam:- 2>/dev/null) <(convert "$2" -depth 8 pam:- 2>/dev/null); }
same_icons() {  # the same images, listed alike, with the same pixels
  cmp -s <(icotool -l "$1" 2>&1) <(icotool -l "$2" 2>&1) || return 1
  rm -rf "$work/ico" && mkdir -p "$work/ico/a" "$work/ico/b"
  icotool -x -o "$work/ico/a" "$1" && icotool -x -o "$work/ico/b" "$2" || return 1
  local image
  for image in "$work/ico/a"/*.png; do same_pixels "$image" "$work/ico/b/$(basename "$image")" || return 1; done
}
same() {  # same MADE COMMITTED
  cmp -s "$1" "$2" && return 0
  [[ -f $2 ]] && command -v convert >/dev/null || return 1
  case $1 in
    *.png) same_pixels "$1" "$2" ;;
    *.ico) command -v icotool >/dev/null && same_icons "$1" "$2" ;;
    *) return 1 ;;
  esac
}
# Every file of the scratch copy is compared, made or copied (a copy is the same), so whatever a
# generator writes comes along; a file of the verdicts' folder that their script no longer makes
# goes, as it would in a run of the script in place.
changed=()
while IFS= read -r -d '' file; do
  file=${file#"$made/"}
  same "$made/$file" "$file" || changed+=("$file")
done < <(find "$made" -type f -print0 | sort -z)
gone=()
for file in "$verdicts"/*; do
  [[ -e $made/$file ]] || gone+=("$file")
done

# Everything is made: now the tree changes, and only where something differs.
for file in "${changed[@]}"; do
  mkdir -p "$(dirname "$file")"
  cp "$made/$file" "$file.remade" && mv "$file.remade" "$file"
  echo "remade $file"
done
for file in "${gone[@]}"; do
  rm "$file"
  echo "removed $file (its case is no longer made)"
done
((${#changed[@]} + ${#gone[@]})) || echo "nothing changed: every generated file is as its generator makes it"

frames() { grep -o '[0-9]*' <<<"$1" | head -n 1 | sed ':a;s/\B[0-9]\{3\}\>/ &/;ta'; }
if [[ $old != "$new" ]]; then
  say "the long game now ends ${new%,} instead of ${old%,}; the docs that quote its length:"
  grep -rn "$(frames "$old") frames" README.md docs >&2 || true
fi
