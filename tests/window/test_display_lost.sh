#!/usr/bin/env bash
# The X server failing the game while it plays ends it within 5 s with one line of its own and
# status 255 (-1), as after any failure of the layers below it: a request refused (another client
# destroyed the game's window), and the display lost (the X server killed). Lost once the rules have
# ended the game (in the last ball's 3 s wait), the display takes nothing from it: the game ends at
# once, with status 0 and no line.
# Usage: test_display_lost.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# expect_end SINCE_MS CASE LINE_PATTERN: the game ended within 5 s of SINCE_MS with status 255 and
# the one stderr line LINE_PATTERN (a bash pattern).
expect_end() {
  wt_wait_game_end 5
  local took=$(($(wt_game_end_ms) - $1))
  wt_log "$2: status $(wt_game_status) after $took ms; stderr: $(head -c 300 "$WT_TMP/game.err")"
  [[ "$(wt_game_status)" == 255 ]] || stop "$2: exit status $(wt_game_status), expected 255"
  [[ "$(wc -l <"$WT_TMP/game.err")" == 1 && "$(cat "$WT_TMP/game.err")" == $3 ]] ||
    stop "$2: stderr is not the one line $3"
  [[ ! -s "$WT_TMP/game.out" ]] || stop "$2: the game wrote to stdout"
}

wt_start_x
wt_start_game
wt_wait_window
wt_wait_first_frame
since=$(desktop_now_ms)
python3 - "$WT_WINDOW" <<'PY' || stop "could not destroy the game's window"
import ctypes, sys
xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(xlib.XOpenDisplay(None))
xlib.XDestroyWindow(display, ctypes.c_ulong(int(sys.argv[1])))
xlib.XSync(display, 0)
xlib.XCloseDisplay(display)
PY
expect_end "$since" "window destroyed" "orvanta: the X server refused request *"

wt_start_game
wt_wait_window
wt_wait_first_frame
since=$(desktop_now_ms)
kill "$(desktop_pid xvfb)"
expect_end "$since" "X server killed" "orvanta: the display was lost"

# The last ball lost, its wait begun: no frame comes any more (wt_frame_held). Then the X server goes.
wt_stop_desktop
wt_open_game
wt_park_bat_left
for ball in 1 2 3; do wt_lose_ball "$ball"; done
wt_key Return
launched=$(desktop_now_ms)
desktop_wait_until 10 wt_frame_held || stop "no frame held still within 10 s of the last launch"
since=$(desktop_now_ms)
((since - launched < 2500)) || stop "the wait was seen only $((since - launched)) ms after the launch: too late to test it"
kill "$(desktop_pid xvfb)"
wt_wait_game_end 5
took=$(($(wt_game_end_ms) - since))
wt_log "X server killed $((since - launched)) ms after the last launch, in the last ball's wait: status $(wt_game_status) after $took ms; stderr: $(head -c 300 "$WT_TMP/game.err")"
[[ "$(wt_game_status)" == 0 ]] || stop "exit status $(wt_game_status) after the display was lost in the last ball's wait, expected 0"
[[ ! -s "$WT_TMP/game.err" ]] || stop "a line on stderr after the display was lost in the last ball's wait"
((took < 1000)) || stop "the game ended $took ms after the display was lost in the last ball's wait, not at once"
finish
