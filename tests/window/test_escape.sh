#!/usr/bin/env bash
# Escape ends the game at the end of the frame it is noticed in: exit status 0, promptly, with
# nothing written to stdout or stderr.
# Usage: test_escape.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

wt_open_game
wt_focus_game
sleep 0.3  # the window manager's focus change settles before the key
pressed=$(desktop_now_ms)
wt_escape_ends_game
took=$(($(wt_game_end_ms) - pressed))
wt_log "exit status 0, $took ms after Escape"
# A frame is 17 ms and closing the window a few more; 3 s leaves room for a loaded machine.
((took < 3000)) || stop "the game took $took ms to end after Escape"
[[ ! -s "$WT_TMP/game.out" ]] || stop "the game wrote to stdout: $(head -3 "$WT_TMP/game.out")"
[[ ! -s "$WT_TMP/game.err" ]] || stop "the game wrote to stderr"
finish
