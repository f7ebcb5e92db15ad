#!/usr/bin/env bash
# The game's window under a real window manager (openbox): client area 800 x 600 with its top-left
# corner at screen (32, 32), the caption "Orvanta", a size the window manager may not change, and
# a frame that offers moving and closing but no resizing or maximising; and a window class that is
# the desktop entry's StartupWMClass, so a dock groups the window with its menu entry.
# Usage: test_geometry.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wt_need wmctrl

check_client_area() {
  local got
  got="$(wt_window_field 'Absolute upper-left X'),$(wt_window_field 'Absolute upper-left Y') $(wt_window_field Width)x$(wt_window_field Height)"
  wt_log "client area $1: $got"
  [[ "$got" == "32,32 800x600" ]] || stop "client area $1 is at $got, expected 32,32 800x600"
}

wt_start_desktop
wt_start_game
wt_wait_window
wt_wait_first_frame  # by now the game has placed its window
check_client_area "at the first frame"

name=$(xprop -id "$WT_WINDOW" WM_NAME)
wt_log "$name"
[[ "$name" == 'WM_NAME(STRING) = "Orvanta"' ]] || stop "caption is not Orvanta: $name"

# WM_CLASS is the instance and the class; a dock matches StartupWMClass against either, and both
# must be the entry's (a launcher may have set neither).
desktop_class=$(sed -n 's/^StartupWMClass=//p' "$WT_SOURCE/packaging/linux/org.orvanta.orvanta.desktop")
[[ -n "$desktop_class" ]] || stop "the desktop entry names no StartupWMClass"
class=$(xprop -id "$WT_WINDOW" WM_CLASS)
wt_log "$class"
[[ "$class" == "WM_CLASS(STRING) = \"$desktop_class\", \"$desktop_class\"" ]] ||
  stop "the window's class is not the desktop entry's StartupWMClass $desktop_class: $class"

hints=$(xprop -id "$WT_WINDOW" WM_NORMAL_HINTS)
grep -q 'program specified minimum size: 800 by 600' <<<"$hints" || stop "no minimum size of 800 x 600: $hints"
grep -q 'program specified maximum size: 800 by 600' <<<"$hints" || stop "no maximum size of 800 x 600: $hints"

# The frame's functions as the game asks for them (move and close only) and as openbox grants them.
motif=$(xprop -id "$WT_WINDOW" _MOTIF_WM_HINTS)
wt_log "$motif"
[[ "$motif" == *"= 0x3, 0x24,"* ]] || stop "the window does not ask for a frame that only moves and closes: $motif"
actions=$(xprop -id "$WT_WINDOW" _NET_WM_ALLOWED_ACTIONS)
wt_log "$actions"
for wanted in _NET_WM_ACTION_MOVE _NET_WM_ACTION_CLOSE; do
  [[ "$actions" == *"$wanted"* ]] || stop "openbox does not offer $wanted"
done
for unwanted in _NET_WM_ACTION_RESIZE _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT; do
  [[ "$actions" != *"$unwanted"* ]] || stop "openbox offers $unwanted"
done

# Asking the window manager to maximise or resize the window changes nothing.
wmctrl -i -r "$WT_WINDOW" -b add,maximized_vert,maximized_horz
wmctrl -i -r "$WT_WINDOW" -e 0,-1,-1,900,650  # a size the screen has room for, so openbox need not shift it
xdotool windowsize "$WT_WINDOW" 640 480
sleep 1
wt_game_ended && stop "the game ended (status $(wt_game_status)) after the resize requests"
check_client_area "after maximise and resize requests"

wt_focus_game
wt_escape_ends_game
finish
