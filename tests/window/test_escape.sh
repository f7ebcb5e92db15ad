#!/usr/bin/env bash
# Escape ends the game at the end of the frame it is noticed in: exit status 0, promptly, with
# nothing written to stdout or stderr.
# Usage: test_escape.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

wt_open_game
wt_focus_game
sleep 0.3  # the window manager's focus change settles before the key
pressed=$(wt_now_ms)
wt_key Escape
wt_wait_game_end 30
took=$(($(wt_game_end_ms) - pressed))
wt_log "exit status $(wt_game_status), $took ms after Escape"
[[ "$(wt_game_status)" == 0 ]] || wt_fail "exit status $(wt_game_status), expected 0"
# A frame is 17 ms and closing the window a few more; 3 s leaves room for a loaded machine.
((took < 3000)) || wt_fail "the game took $took ms to end after Escape"
[[ ! -s "$WT_TMP/game.out" ]] || wt_fail "the game wrote to stdout: $(head -3 "$WT_TMP/game.out")"
[[ ! -s "$WT_TMP/game.err" ]] || wt_fail "the game wrote to stderr"
wt_log "PASS"
