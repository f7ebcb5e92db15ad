#!/usr/bin/env bash
# The compositor going away while the game plays natively on Wayland (sway killed) ends the game
# within 5 s with the one line a lost X display gives and status 255 (-1), its recording kept to
# its last whole line, which the replay tool reads.
# Usage: test_compositor_lost.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

wl_start_sway 1024x768 1
WL_GAME_ENV=()
wl_use_game
recording="$WL_DIR/lost.orvanta-game"
wt_start_game --record "$recording"
wl_wait_window org.orvanta.orvanta
# Two seconds of play: a checkpoint a second is in the file by then.
sleep 2
wt_game_ended && stop "the game ended with status $(wt_game_status) before the compositor went"
since=$(desktop_now_ms)
kill "$WL_SWAY_PID"
wt_wait_game_end 5
took=$(($(wt_game_end_ms) - since))
wt_log "sway killed: status $(wt_game_status) after $took ms; stderr: $(head -c 300 "$WT_TMP/game.err")"
[[ "$(wt_game_status)" == 255 ]] || stop "exit status $(wt_game_status), expected 255"
[[ "$(cat "$WT_TMP/game.err")" == "orvanta: the display was lost" ]] ||
  stop "stderr is not the one line 'orvanta: the display was lost'"
[[ ! -s "$WT_TMP/game.out" ]] || stop "the game wrote to stdout"
[[ -s "$recording" && "$(tail -c 1 "$recording" | od -An -c | tr -d ' ')" == '\n' ]] ||
  stop "the recording does not end on a whole line"
status=0
"$WT_BUILD/orvanta-replay" "$recording" >"$WT_TMP/replay.out" 2>&1 || status=$?
wt_log "the replay tool on the recording: status $status, $(tail -n 1 "$WT_TMP/replay.out")"
((status == 0)) || stop "the replay tool does not pass the recording kept: status $status"
finish
