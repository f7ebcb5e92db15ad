#!/usr/bin/env bash
# A game played with real key events and recorded (--record): arrows held long enough to
# auto-repeat and let go, Enter, a ball lost, a switch to another program with an arrow held,
# Escape. The replay tool passes every checkpoint of the file and ends in the state the game ended
# in. A game killed while it records leaves a file that replays up to its last checkpoint. Watched
# in the window (--replay), the recording plays to its end at the game's pace and its verdict waits
# for the player's Escape; the player's Escape while it plays ends the watching. The verdicts of
# recordings that do not pass are test_watch.sh's.
# Usage: test_record.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
REPLAY="$WT_BUILD/orvanta-replay"
[[ -x "$REPLAY" ]] || stop "no replay tool at $REPLAY"

# The last checkpoint's state line in a recording.
last_checkpoint() { grep ' checkpoint ' "$1" | tail -n 1 | cut -d' ' -f3; }

# --- Recording a game ---------------------------------------------------------------------------
rec="$WT_TMP/game.rec"
wt_open_game --record "$rec"
wt_focus_game
sleep 0.3
desktop_hold_key Right 1.2   # past X's auto-repeat delay of 660 ms
desktop_hold_key Left 2.5    # to the left edge
wt_key Return    # the ball falls past the bat parked at the left and is lost
sleep 1
wt_leave_game_holding Right
wt_focus_game
sleep 0.3
xdotool keyup Right
wt_key Return
sleep 0.5
wt_escape_ends_game

version=$("$WT_GAME" --version | cut -d' ' -f2)
[[ "$(head -n 1 "$rec")" == "recording 1 orvanta $version linux rules 1" ]] || stop "header: $(head -n 1 "$rec")"
for line in 'down 39' 'repeat 39' 'up 39' 'down 37' 'up 37' 'down 13' 'deactivate' 'activate' 'down 27'; do
  grep -qE "^[0-9]+\.[1-4] $line\$" "$rec" || stop "no '$line' in the recording"
done
end_state=$(last_checkpoint "$rec")
# A ball was lost (the second may be lost too before Escape is seen).
[[ "$end_state" =~ \"lives\":[12],.*\"end\":\"escape\"\}$ ]] || stop "the game's last checkpoint: $end_state"
"$REPLAY" "$rec" >"$WT_TMP/replayed" 2>"$WT_TMP/replay.err" ||
  stop "orvanta-replay did not pass the recording (status $?): $(cat "$WT_TMP/replay.err")"
[[ "$(tail -n 1 "$WT_TMP/replayed")" == "$end_state" ]] || stop "replayed to $(tail -n 1 "$WT_TMP/replayed"), not $end_state"
frames=$(wc -l <"$WT_TMP/replayed")
wt_log "recorded $frames frames, $(grep -c ' checkpoint ' "$rec") checkpoints, $(wc -c <"$rec") bytes; replayed to the same end"

# --- A game killed while it records ---------------------------------------------------------
cut="$WT_TMP/cut.rec"
wt_start_game --record "$cut"
wt_wait_window
wt_focus_game
desktop_hold_key Right 1
wt_key Return
sleep 1.5
# Written as the game goes: a second of play is on disk while it still runs.
grep -q ' checkpoint ' "$cut" || stop "no checkpoint on disk after 2.5 s of play"
wt_game_ended && stop "the game ended by itself"
kill -9 "$WT_GAME_PID"
wt_wait_game_end 10
"$REPLAY" "$cut" >"$WT_TMP/replayed" 2>"$WT_TMP/replay.err" ||
  stop "orvanta-replay did not pass the cut-off recording (status $?): $(cat "$WT_TMP/replay.err")"
cut_end=$(last_checkpoint "$cut")
grep -qxF "$cut_end" "$WT_TMP/replayed" || stop "the replay of the cut-off recording never reached $cut_end"
wt_log "killed after $(wc -l <"$WT_TMP/replayed") frames; replayed through the last checkpoint, ${cut_end:0:20}..."

# --- Watching it in the window ------------------------------------------------------------------
started=$(desktop_now_ms)
wt_start_game --replay "$rec"
wt_wait_window
wt_wait_first_frame
sleep 1
wt_shot watching
wt_keep watching
# The caption says it is a recording, and which.
caption=$(xdotool getwindowname "$WT_WINDOW")
[[ "$caption" == "Orvanta — watching $(basename "$rec")" ]] ||
  stop "the caption while watching: $caption"
# The player's keys do not play: the game follows the recording alone, to its end and its verdict.
desktop_hold_key Left 0.5
verdict="Orvanta — watching $(basename "$rec"): played, its $(grep -c ' checkpoint ' "$rec") checkpoints passed"
wt_wait_caption 60 "$verdict"
took=$(($(desktop_now_ms) - started))
((took >= frames * 1000 / 60)) || stop "the watching took $took ms for $frames frames: faster than the game's pace"
wt_focus_game
wt_escape_ends_game "Escape over the verdict"
[[ ! -s "$WT_TMP/game.err" ]] || stop "a line on stderr after watching"
wt_log "watched $frames frames in $took ms, its verdict until Escape, status 0"

# The player's Escape ends the watching long before the recording's end; the file named alone, as
# "Open with" gives it, is watched as with --replay.
started=$(desktop_now_ms)
wt_start_game "$rec"
wt_wait_window
wt_wait_first_frame
wt_focus_game
wt_escape_ends_game "the player's Escape while watching"
took=$(($(wt_game_end_ms) - started))
((took < frames * 1000 / 60)) || stop "the player's Escape did not end the watching ($took ms)"
finish
