#!/usr/bin/env bash
# The X server failing the game while it plays ends it within 5 s with one line of its own and
# status 255 (-1), as after any failure of the layers below it: a request refused (another client
# destroyed the game's window), and the display lost (the X server killed).
# Usage: test_display_lost.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# expect_end SINCE_MS CASE LINE_PATTERN: the game ended within 5 s of SINCE_MS with status 255 and
# the one stderr line LINE_PATTERN (a bash pattern).
expect_end() {
  wt_wait_game_end 5
  local took=$(($(wt_game_end_ms) - $1))
  wt_log "$2: status $(wt_game_status) after $took ms; stderr: $(head -c 300 "$WT_TMP/game.err")"
  [[ "$(wt_game_status)" == 255 ]] || wt_fail "$2: exit status $(wt_game_status), expected 255"
  [[ "$(wc -l <"$WT_TMP/game.err")" == 1 && "$(cat "$WT_TMP/game.err")" == $3 ]] ||
    wt_fail "$2: stderr is not the one line $3"
  [[ ! -s "$WT_TMP/game.out" ]] || wt_fail "$2: the game wrote to stdout"
}

wt_start_x
wt_start_game
wt_wait_window
wt_wait_first_frame
since=$(wt_now_ms)
python3 - "$WT_WINDOW" <<'PY' || wt_fail "could not destroy the game's window"
import ctypes, sys
xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(xlib.XOpenDisplay(None))
xlib.XDestroyWindow(display, ctypes.c_ulong(int(sys.argv[1])))
xlib.XSync(display, 0)
xlib.XCloseDisplay(display)
PY
expect_end "$since" "window destroyed" "the X server refused request *"

wt_start_game
wt_wait_window
wt_wait_first_frame
since=$(wt_now_ms)
kill "$WT_XVFB_PID"
expect_end "$since" "X server killed" "the display was lost"
wt_log "PASS"
