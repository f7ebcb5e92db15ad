#!/usr/bin/env bash
# Close requests do nothing: Alt+F4 (openbox turns it into WM_DELETE_WINDOW) and a pager's close
# (_NET_CLOSE_WINDOW through wmctrl) leave the game running in its window, still answering keys.
# An xmessage window first shows that both requests do close an ordinary window here.
# Usage: test_close.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wt_need wmctrl

probe_closes() {  # $1: how to close, "alt+F4" or "wmctrl"
  wt_start_other closeprobe
  local probe=$WT_OTHER_PID window=$WT_OTHER
  wt_focus "$window" "the xmessage probe"
  if [[ "$1" == alt+F4 ]]; then wt_key alt+F4; else wmctrl -i -c "$window"; fi
  desktop_wait_until 20 eval '! kill -0 "$probe" 2>/dev/null' ||
    stop "$1 does not close an ordinary window here, the test cannot tell: the xmessage probe still runs 20 s later; the server's focus is on $(xdotool getwindowfocus 2>&1), openbox's active window is $(xdotool getactivewindow 2>&1) (the probe is $window); the named windows:
$(desktop_window_list)"
  wt_log "$1 closes an ordinary window"
}

game_survives() {  # $1: what was done
  sleep 0.7
  wt_game_ended && stop "the game ended with status $(wt_game_status) after $1"
  wt_window_mapped || stop "the game's window is no longer shown after $1"
  wt_log "after $1 the game runs on and its window is shown"
}

wt_start_desktop
probe_closes alt+F4
probe_closes wmctrl

wt_start_game
wt_wait_window
wt_wait_first_frame
wt_focus_game
sleep 0.3
wt_key alt+F4
game_survives "Alt+F4"
wmctrl -i -c "$WT_WINDOW"
game_survives "a close request through the window manager"
wt_focus_game
wt_key alt+F4
wmctrl -i -c "$WT_WINDOW"
game_survives "both once more"

# It still plays: Escape ends it as usual.
wt_focus_game
wt_escape_ends_game
finish
