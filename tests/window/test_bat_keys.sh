#!/usr/bin/env bash
# The arrows move the bat, 7 pixels a frame between x = 0 and 690: held Right it runs to the
# right edge, held Left to the left edge. A key held while the player switches to another program
# counts as released on return, and its auto-repeats do not press it again.
# Usage: test_bat_keys.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

wt_open_game
wt_bat_at start 400 "the bat does not start at x = 345 (centre 400)"

wt_focus_game
sleep 0.3
# 50 frames take the bat from 345 to 690; 2 s is more than twice that even at half speed.
desktop_hold_key Right 2
wt_bat_at right 745 "held Right, the bat did not stop at the right edge (x = 690)"
wt_keep right
desktop_hold_key Left 2.5
wt_bat_at left 55 "held Left, the bat did not stop at the left edge (x = 0)"

# Right held down across a switch to another program and back.
wt_leave_game_holding Right
away=$(wt_bat_centre away)
wt_log "Right held, game left: bat centre $away"
awk -v c="$away" 'BEGIN { exit !(c > 55 && c < 745) }' || stop "the bat did not move while Right was held, or ran to the edge"
wt_focus_game
# The key is still down and repeating (X repeats every 40 ms after 660 ms); none of it may count.
sleep 1.5
wt_bat_at back "$away" "the bat moved after the return although Right was pressed before the switch"
xdotool keyup Right
sleep 0.3
desktop_hold_key Right 2
wt_bat_at pressed-again 745 "a fresh press of Right after the return did not move the bat to the right edge"

wt_escape_ends_game
finish
