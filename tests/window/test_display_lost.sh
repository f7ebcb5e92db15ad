#!/usr/bin/env bash
# The X server ending while the game plays: the game ends within 5 s with the one line "the display
# was lost" and status 255 (-1), as after any failure of the layers below it.
# Usage: test_display_lost.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

wt_start_x
wt_start_game
wt_wait_window
wt_wait_first_frame
killed=$(wt_now_ms)
kill "$WT_XVFB_PID"
wt_wait_game_end 5
took=$(($(wt_game_end_ms) - killed))
wt_log "status $(wt_game_status) $took ms after the X server was killed; stderr: $(head -c 300 "$WT_TMP/game.err")"
[[ "$(wt_game_status)" == 255 ]] || wt_fail "exit status $(wt_game_status), expected 255"
[[ "$(cat "$WT_TMP/game.err")" == "the display was lost" ]] || wt_fail "stderr is not the one line 'the display was lost'"
[[ ! -s "$WT_TMP/game.out" ]] || wt_fail "the game wrote to stdout"
wt_log "PASS"
