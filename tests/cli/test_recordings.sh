#!/usr/bin/env bash
# Recordings as a user meets them, without a window: every script of the corpus made into a checked
# recording that plays back to the same frames; the recordings the game made on Linux and Windows
# still passing; a recording altered, cut off, or played by a game
# with one rule changed; files that cannot be made or read, refused by the replay tool and by the
# game before any window opens. The display named is one that does not exist, so a game that went
# on to open its window would end with 255 and "cannot open the window" instead.
# $1: orvanta-replay; $2: orvanta; $3: orvanta-autoplay; $4: the corpus folder; $5: the tests' copy of
# the replay tool that can change a rule (orvanta-replay-changed-rule).
set -u
replay=$1
game=$2
autoplay=$3
changed_rule_replay=$5
corpus=$4
CHECK_SUITE=replay CHECK_NAME=recordings
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# expect CASE STATUS: the run just made ended with STATUS, with one line on stderr, or when 0
# nothing or the verdict of a recording that passed.
expect() {
  [[ $status == "$2" ]] || fail "$1: status $status, not $2 ($(head -c 300 "$work/err"))"
  if [[ $2 == 0 && -s "$work/err" ]]; then
    [[ $(wc -l <"$work/err") == 1 ]] && grep -q "': played, its [0-9]* checkpoints\? passed$" "$work/err" ||
      fail "$1: stderr $(head -c 300 "$work/err")"
  elif [[ $2 != 0 ]]; then
    [[ $(wc -l <"$work/err") == 1 ]] || fail "$1: stderr is not one line: $(head -c 600 "$work/err")"
  fi
}

# Every corpus script becomes a recording that plays back through every checkpoint, to the very
# frames the script gives. The long game ends by itself; the others are held to 4 000 frames.
for script in "$corpus"/*.txt; do
  name=$(basename "$script" .txt)
  limit=(--frames 4000)
  [[ $name == long_game ]] && limit=()
  "$replay" "${limit[@]}" "$script" >"$work/$name.frames" 2>/dev/null
  "$replay" "${limit[@]}" --record "$work/$name.rec" "$script" >"$work/out" 2>/dev/null
  cmp -s "$work/out" "$work/$name.frames" || fail "$name: --record changed the frames"
  "$replay" "$work/$name.rec" >"$work/out" 2>"$work/err"; status=$?
  expect "$name played back" 0
  [[ "$(cat "$work/err")" == "orvanta-replay: '$work/$name.rec': played, its "*" passed" ]] || fail "$name: the verdict $(cat "$work/err")"
  cmp -s "$work/out" "$work/$name.frames" || fail "$name: the recording played $(wc -l <"$work/out") frames, the script $(wc -l <"$work/$name.frames")"
  checkpoints=$(grep -c ' checkpoint ' "$work/$name.rec")
  frames=$(wc -l <"$work/$name.frames")
  (( checkpoints == frames / 60 + (frames % 60 != 0) )) || fail "$name: $checkpoints checkpoints for $frames frames"
  [[ $(head -n 1 "$work/$name.rec") == "recording 1 orvanta-replay "*" linux rules 1" ]] || fail "$name: header $(head -n 1 "$work/$name.rec")"
done

# Games recorded by the game itself, on Linux and on Windows, still pass every checkpoint: what the
# state line and the wall's digest are has not changed since.
for rec in "$corpus"/*.rec; do
  "$replay" "$rec" >"$work/out" 2>"$work/err"; status=$?
  expect "$(basename "$rec")" 0
  [[ "$(tail -n 1 "$work/out")" == "$(grep ' checkpoint ' "$rec" | tail -n 1 | cut -d' ' -f3)" ]] ||
    fail "$(basename "$rec"): played to $(tail -n 1 "$work/out")"
done

# The verdicts every reader gives on one recording changed in each way a file meets, and on files
# that are no recording (the game's watch in the unit tests, the page's in the web checks): the
# replay tool's, its frames and its one line, and the game's own refusals before any window. A
# reader may put its detail after the table's line, in brackets.
verdicts=$corpus/../recording_verdicts
said() { [[ "$(cat "$work/err")" == "$1" || "$(cat "$work/err")" == "$1 ("*")" ]]; }
while read -r name want frames line; do
  [[ -z $name || $name == \#* ]] && continue
  line=${line//NAME/"'$name.rec'"}
  (cd "$verdicts" && timeout 20 "$replay" "$name.rec") >"$work/out" 2>"$work/err"; status=$?
  expect "the verdict on $name" "$want"
  [[ $(wc -l <"$work/out") == "$frames" ]] || fail "the verdict on $name: $(wc -l <"$work/out") frames, not $frames"
  said "orvanta-replay: $line" || fail "the verdict on $name: $(cat "$work/err")"
  [[ $frames == 0 ]] || continue
  (cd "$verdicts" && env -u WAYLAND_DISPLAY DISPLAY=:nowhere timeout 20 "$game" --replay "$name.rec") >"$work/out" 2>"$work/err"; status=$?
  expect "the game's verdict on $name" "$want"
  said "orvanta: $line" || fail "the game's verdict on $name: $(cat "$work/err")"
done <"$verdicts/verdicts.txt"
# --quiet: the verdict alone, the frames unprinted.
(cd "$verdicts" && "$replay" --quiet good.rec) >"$work/out" 2>"$work/err"; status=$?
expect "--quiet" 0
[[ ! -s "$work/out" && "$(cat "$work/err")" == "orvanta-replay: 'good.rec': played, its 12 checkpoints passed" ]] ||
  fail "--quiet: $(wc -l <"$work/out") frame lines, $(cat "$work/err")"

# The long game is what its name says, and the virtual player that made it makes it again.
long=$work/long_game.rec
tail -n 1 "$work/long_game.frames" | grep -q '^{"frame":30228,"score":270,"level":4,"lives":-1,.*"end":"lost"}$' ||
  fail "the long game ends otherwise: $(tail -n 1 "$work/long_game.frames")"
[[ $(grep -o '"level":[0-9]*,"lives":[-0-9]*' "$work/long_game.frames" | uniq | wc -l) == 8 ]] ||
  fail "the long game does not go through 3 level advances and 4 lost balls"
"$autoplay" 2>/dev/null | cmp -s - "$corpus/long_game.txt" || fail "orvanta-autoplay no longer makes the corpus's long game"

# A checkpoint altered: the run stops at its frame with status 5, the frames up to it printed, one
# line naming the frame and both states.
sed '/^1200 checkpoint /s/"bat":[0-9]*/"bat":7/' "$long" >"$work/altered.rec"
"$replay" "$work/altered.rec" >"$work/out" 2>"$work/err"; status=$?
expect "an altered checkpoint" 5
[[ $(wc -l <"$work/out") == 1200 ]] || fail "an altered checkpoint: $(wc -l <"$work/out") frames printed, not 1200"
grep -q '^orvanta-replay: frame 1200 differs from the recording: recorded {"frame":1200,.*"bat":7,.*, played {"frame":1200,' "$work/err" ||
  fail "an altered checkpoint: $(head -c 300 "$work/err")"
# The wall's digest altered alone.
sed '/^3000 checkpoint /s/ [0-9a-f]\{16\}$/ 0000000000000000/' "$long" >"$work/altered.rec"
"$replay" "$work/altered.rec" >/dev/null 2>"$work/err"; status=$?
expect "an altered wall" 5
grep -q '^orvanta-replay: frame 3000 differs .* wall 0000000000000000, played ' "$work/err" || fail "an altered wall: $(head -c 300 "$work/err")"

# One rule changed in the replay tool (a lost ball costs two), and with it the rules' number: a
# recording of the game's rules is refused by it before anything runs, naming both rules, and one
# it makes is refused by the game's own tool and by the game.
ORVANTA_REPLAY_CHANGED_RULE=lost-ball-costs-two "$changed_rule_replay" "$long" >"$work/out" 2>"$work/err"; status=$?
expect "a changed rule" 5
[[ ! -s "$work/out" && "$(cat "$work/err")" == "orvanta-replay: '$long': recorded under rules 1; this game plays rules 2" ]] ||
  fail "a changed rule: $(head -c 300 "$work/err")"
ORVANTA_REPLAY_CHANGED_RULE=lost-ball-costs-two "$changed_rule_replay" --frames 200 --record "$work/changed.rec" \
  "$corpus/long_game.txt" >/dev/null 2>"$work/err"; status=$?
expect "a recording under a changed rule" 4
[[ $(head -n 1 "$work/changed.rec") == "recording 1 orvanta-replay "*" linux rules 2" ]] || fail "a changed rule's header: $(head -n 1 "$work/changed.rec")"
"$replay" "$work/changed.rec" >"$work/out" 2>"$work/err"; status=$?
expect "a changed rule's recording" 5
[[ "$(cat "$work/err")" == "orvanta-replay: '$work/changed.rec': recorded under rules 2; this game plays rules 1" ]] ||
  fail "a changed rule's recording: $(cat "$work/err")"
env -u WAYLAND_DISPLAY DISPLAY=:nowhere timeout 20 "$game" --replay "$work/changed.rec" >/dev/null 2>"$work/err"; status=$?
expect "a changed rule's recording watched" 5
[[ "$(cat "$work/err")" == "orvanta: '$work/changed.rec': recorded under rules 2; this game plays rules 1" ]] ||
  fail "a changed rule's recording watched: $(cat "$work/err")"
# A rule changed without its number raised is still caught: the first checkpoint after the first
# lost ball (frame 51) stops it.
sed '1s/ linux rules 1$/ linux rules 2/' "$long" >"$work/renumbered.rec"
ORVANTA_REPLAY_CHANGED_RULE=lost-ball-costs-two "$changed_rule_replay" "$work/renumbered.rec" >"$work/out" 2>"$work/err"; status=$?
expect "a changed rule under the same number" 5
grep -q '^orvanta-replay: frame 60 differs from the recording: recorded {"frame":60,.*"lives":2,.*played {"frame":60,.*"lives":1,' "$work/err" ||
  fail "a changed rule under the same number: $(head -c 300 "$work/err")"
ORVANTA_REPLAY_CHANGED_RULE=gravity "$changed_rule_replay" "$long" >/dev/null 2>"$work/err"; status=$?
expect "an unknown changed rule" 2
# The replay tool itself takes no changed rule: asked for one, it plays by the game's and passes.
ORVANTA_REPLAY_CHANGED_RULE=lost-ball-costs-two "$replay" "$long" >/dev/null 2>"$work/err"; status=$?
expect "a changed rule asked of the replay tool itself" 0

# Cut at a line end, the recording proves its game up to its last checkpoint: ending on one (as
# the writer leaves a file at every moment) it plays to there; ending on keys that no checkpoint
# follows, it is refused with status 5 naming the frames no checkpoint covers.
for cut in 100 2000 2001; do
  head -n "$cut" "$long" >"$work/cut.rec"
  checkpoint=$(grep ' checkpoint ' "$work/cut.rec" | tail -n 1 | cut -d' ' -f1)
  last=$(tail -n 1 "$work/cut.rec" | cut -d' ' -f1 | cut -d. -f1)
  "$replay" "$work/cut.rec" >"$work/out" 2>"$work/err"; status=$?
  if [[ $(tail -n 1 "$work/cut.rec") == *" checkpoint "* ]]; then
    expect "cut after line $cut" 0
    [[ $(wc -l <"$work/out") == "$checkpoint" ]] || fail "cut after line $cut: $(wc -l <"$work/out") frames, not $checkpoint"
    cmp -s "$work/out" <(head -n "$checkpoint" "$work/long_game.frames") || fail "cut after line $cut: other frames"
  else
    expect "cut after line $cut" 5
    [[ ! -s "$work/out" ]] || fail "cut after line $cut: frames were printed"
    grep -q ": no checkpoint between frames $checkpoint and $last, the recording's last event" "$work/err" ||
      fail "cut after line $cut: $(cat "$work/err")"
  fi
done
# Cut inside its last line (a full disk, a copy broken off), the torn line is never read: the
# recording plays and is checked to its last checkpoint, and one line says where it was cut, with
# status 6 (the recording holds less than its game).
for at in 2000 2001 2075; do
  for part in 1 5 12; do
    { head -n "$at" "$long"; sed -n "$((at + 1))p" "$long" | head -c "$part"; } >"$work/torn.rec"
    checkpoint=$(head -n "$at" "$long" | grep ' checkpoint ' | tail -n 1 | cut -d' ' -f1)
    last=$(head -n "$at" "$long" | tail -n 1 | cut -d' ' -f1 | cut -d. -f1)
    "$replay" "$work/torn.rec" >"$work/out" 2>"$work/err"; status=$?
    expect "torn inside line $((at + 1)) at byte $part" 6
    [[ $(wc -l <"$work/out") == "$checkpoint" ]] || fail "torn at $at+$part: $(wc -l <"$work/out") frames, not $checkpoint"
    cmp -s "$work/out" <(head -n "$checkpoint" "$work/long_game.frames") || fail "torn at $at+$part: other frames"
    [[ "$(cat "$work/err")" == "orvanta-replay: '$work/torn.rec': cut off inside line $((at + 1)), after frame $last: played up to frame $checkpoint, its last checkpoint" ]] ||
      fail "torn at $at+$part: $(cat "$work/err")"
  done
done
# Every checkpoint is needed: one taken out is a gap the game could hide in.
sed '/^1200 checkpoint /d' "$long" >"$work/thinned.rec"
"$replay" "$work/thinned.rec" >"$work/out" 2>"$work/err"; status=$?
expect "a checkpoint taken out" 5
[[ "$(cat "$work/err")" == "orvanta-replay: '$work/thinned.rec': no checkpoint between frames 1140 and 1260 (a recording has one every 60 frames)" ]] ||
  fail "a checkpoint taken out: $(cat "$work/err")"
# --frames short of a recording's end says so, with status 4.
"$replay" --frames 100 "$long" >"$work/out" 2>"$work/err"; status=$?
expect "--frames before the recording's end" 4

# Files that cannot be made or read: one line, status 2, nothing run.
"$replay" --record "$work/no/such/folder.rec" "$corpus/launch_and_escape.txt" >"$work/out" 2>"$work/err"; status=$?
expect "an OUT in a missing folder" 2
[[ ! -s "$work/out" ]] || fail "an OUT in a missing folder: frames were printed"
[[ "$(cat "$work/err")" == "orvanta-replay: cannot create the recording '$work/no/such/folder.rec': No such file or directory" ]] ||
  fail "an OUT in a missing folder: $(cat "$work/err")"
"$replay" --record "$work/x" --record "$work/y" </dev/null >/dev/null 2>"$work/err"; status=$?
expect "--record twice" 2
# A recording goes to a new file: one there already, a FIFO (whose open would wait for a reader)
# and a device are refused at once, and what was there is left as it was.
printf 'a game kept\n' >"$work/kept.rec"
mkfifo "$work/fifo"
for out in "$work/kept.rec" "$work/fifo" /dev/full; do
  timeout 10 "$replay" --record "$out" "$corpus/launch_and_escape.txt" >"$work/out" 2>"$work/err"; status=$?
  expect "an OUT that is there already ($out)" 2
  [[ "$(cat "$work/err")" == "orvanta-replay: cannot create the recording '$out': something is there already (a recording goes to a new file)" ]] ||
    fail "an OUT that is there already ($out): $(cat "$work/err")"
done
[[ "$(cat "$work/kept.rec")" == "a game kept" ]] || fail "an OUT that was there was changed"
printf 'recording 1 orvanta 1.0.0 linux\n5 down 39\nrecording 1 orvanta 1.0.0 linux\n' >"$work/two-headers.rec"
"$replay" "$work/two-headers.rec" >"$work/out" 2>"$work/err"; status=$?
expect "two headers" 2
grep -q "line 3: a recording's header is its first line" "$work/err" || fail "two headers: $(cat "$work/err")"

# The game refuses the same before its window: one line, status 2.
play() { env -u WAYLAND_DISPLAY DISPLAY=:nowhere timeout 20 "$game" "$@" >"$work/out" 2>"$work/err"; status=$?; }
play --record "$work/no/such/folder.rec"
expect "orvanta --record in a missing folder" 2
[[ "$(cat "$work/err")" == "orvanta: cannot create the recording '$work/no/such/folder.rec': No such file or directory" ]] ||
  fail "orvanta --record in a missing folder: $(cat "$work/err")"
for out in "$work/kept.rec" "$work/fifo"; do
  play --record "$out"
  expect "orvanta --record to what is there already ($out)" 2
  [[ "$(cat "$work/err")" == "orvanta: cannot create the recording '$out': something is there already (a recording goes to a new file)" ]] ||
    fail "orvanta --record to what is there already ($out): $(cat "$work/err")"
done
[[ "$(cat "$work/kept.rec")" == "a game kept" ]] || fail "orvanta --record changed a file that was there"
play --replay "$work/missing.rec"
expect "orvanta --replay of a missing file" 2
play --replay "$work"
expect "orvanta --replay of a folder" 2
grep -q "^orvanta: cannot read the recording '$work': Is a directory$" "$work/err" || fail "orvanta --replay of a folder: $(cat "$work/err")"
play --replay "$work/two-headers.rec"
expect "orvanta --replay of a bad file" 2
[[ "$(cat "$work/err")" == "orvanta: '$work/two-headers.rec': line 3: a recording's header is its first line, before every event and checkpoint" ]] ||
  fail "orvanta --replay of a bad file: $(cat "$work/err")"
# A FIFO or a device is no recording to wait on: refused at once, as it is to record into.
for fifo in "$work/fifo" /dev/zero; do
  for how in --replay ""; do
    play $how "$fifo"
    expect "orvanta $how $fifo" 2
    [[ "$(cat "$work/err")" == "orvanta: cannot read the recording '$fifo': a FIFO or a device, not a file to read" ]] ||
      fail "orvanta $how $fifo: $(cat "$work/err")"
  done
done
play --replay "$work/thinned.rec"
expect "orvanta --replay of a recording with a checkpoint taken out" 5
[[ "$(cat "$work/err")" == "orvanta: '$work/thinned.rec': no checkpoint between frames 1140 and 1260 (a recording has one every 60 frames)" ]] ||
  fail "orvanta --replay of a recording with a checkpoint taken out: $(cat "$work/err")"
# A lone file name is a recording to watch ("Open with", a file dropped on the game).
play "$work/missing.rec"
expect "orvanta with a lone missing file" 2
[[ "$(cat "$work/err")" == "orvanta: cannot read the recording '$work/missing.rec': No such file or directory" ]] ||
  fail "orvanta with a lone missing file: $(cat "$work/err")"
play "$work/thinned.rec"
expect "orvanta with a lone file whose checkpoint was taken out" 5
play "$long"
expect "orvanta with a lone good file and no display" 255
# A good file is read, and only then is the window missed.
play --replay "$long"
expect "orvanta --replay with no display" 255
grep -q '^orvanta: cannot open the window' "$work/err" || fail "orvanta --replay with no display: $(cat "$work/err")"

finish
