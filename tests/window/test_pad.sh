#!/usr/bin/env bash
# A game controller, there from the start (SDL's virtual one, preloaded and moved by a script):
# the d-pad and the stick past its dead zone move the bat, the stick at 18 % does not; unplugged
# while the d-pad holds Right the bat stops, plugged in again it plays; Start launches the ball and
# Back ends the game with status 0. The game, recorded, replays to the same end in orvanta-replay;
# watched, its verdict waits for the player, and Back on the controller ends that too.
# Usage: test_pad.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
REPLAY="$WT_BUILD/orvanta-replay"
shim="$WT_BUILD/orvanta-virtual-pad.so"
[[ -x "$REPLAY" ]] || stop "no replay tool at $REPLAY"
[[ -f "$shim" ]] || stop "no virtual controller at $shim"

# SDL's controller buttons and axis by number.
A=0 BACK=4 START=6 DPAD_LEFT=13 DPAD_RIGHT=14 LEFT_X=0
script="$WT_TMP/pad.script"
pad_log="$WT_TMP/pad.log"
: >"$script"
sent=0

# pad LINE...: appends the lines to the controller's script and waits until the game has applied them.
pad() {
  local line
  for line in "$@"; do
    echo "$line" >>"$script"
    sent=$((sent + 1))
  done
  desktop_wait_until 10 grep -qx "done $sent" "$pad_log" || stop "the controller's line $sent was not applied: $line"
}

hold_pad() {  # hold_pad SECONDS ON-LINE OFF-LINE
  pad "$2"
  sleep "$1"
  pad "$3"
}

rec="$WT_TMP/game.rec"
wt_start_desktop
LD_PRELOAD="$shim" ORVANTA_PAD_SCRIPT="$script" ORVANTA_PAD_LOG="$pad_log" ORVANTA_PAD_AT_START=1 \
  wt_start_game --record "$rec"
wt_wait_window
wt_wait_first_frame
wt_bat_at start 400 "the bat does not start at x = 345 (centre 400)"
wt_focus_game
sleep 0.3

hold_pad 4 "button $DPAD_RIGHT 1" "button $DPAD_RIGHT 0"
wt_bat_at dpad-right 745 "the d-pad's Right held 4 s did not take the bat to the right edge"
hold_pad 5 "axis $LEFT_X -32768" "axis $LEFT_X 0"
wt_bat_at stick-left 55 "the stick held full left 5 s did not take the bat to the left edge"
# 18 % of the travel, to the right: within the dead zone.
hold_pad 1 "axis $LEFT_X 5898" "axis $LEFT_X 0"
wt_bat_at stick-drift 55 "the stick at 18 % moved the bat"

# Unplugged while the d-pad holds Right: the bat stops where it is, short of the edge.
pad "button $DPAD_RIGHT 1"
sleep 0.4
pad "detach"
sleep 0.2
stopped=$(wt_bat_centre unplugged)
sleep 0.5
wt_bat_at unplugged-later "$stopped" "the bat moved on after the controller was unplugged"
awk -v c="$stopped" 'BEGIN { exit !(c > 55 && c < 745) }' || stop "the bat did not move while Right was held, or ran to the edge: $stopped"
wt_log "unplugged with Right held: the bat stopped at centre $stopped"

# Plugged in again (its Right let go): the d-pad's Left plays at once.
pad "attach"
sleep 0.3
hold_pad 5 "button $DPAD_LEFT 1" "button $DPAD_LEFT 0"
wt_bat_at plugged-again 55 "plugged in again, the d-pad's Left did not take the bat to the left edge"
hold_pad 0.5 "axis $LEFT_X 32767" "axis $LEFT_X 0"
moved=$(wt_bat_centre stick-right)
awk -v c="$moved" 'BEGIN { exit !(c > 55) }' || stop "the stick held right did not move the bat: centre $moved"

# Start launches the waiting ball (seen in the replay's states below: the ball falls past the bat
# parked at the left within a second, too soon for a screenshot to be sure of catching it).
hold_pad 0.2 "button $START 1" "button $START 0"
sleep 0.5
# Back ends the game: the game reads no more of the script after it.
echo "button $BACK 1" >>"$script"
wt_wait_game_end 30
[[ "$(wt_game_status)" == 0 ]] || stop "exit status $(wt_game_status) after Back"

for line in 'down 39' 'up 39' 'down 37' 'up 37' 'down 13' 'down 27'; do
  grep -qE "^[0-9]+\.[1-4] $line\$" "$rec" || stop "no '$line' in the recording"
done
end_state=$(grep ' checkpoint ' "$rec" | tail -n 1 | cut -d' ' -f3)
[[ "$end_state" =~ \"end\":\"escape\"\}$ ]] || stop "the game's last checkpoint: $end_state"
"$REPLAY" "$rec" >"$WT_TMP/replayed" 2>"$WT_TMP/replay.err" ||
  stop "orvanta-replay did not pass the recording (status $?): $(cat "$WT_TMP/replay.err")"
[[ "$(tail -n 1 "$WT_TMP/replayed")" == "$end_state" ]] || stop "replayed to $(tail -n 1 "$WT_TMP/replayed"), not $end_state"
# The ball waits (its last field 0) until Start's Enter, and flies (1) from the frame that takes
# it. The ball asks for Enter at its frame's third keyboard query: a press taken at the first three
# launches it in that frame; one taken at the fourth (the press came while the frame was shown,
# the usual case) in the next. Which one it is depends on when the press came, so both are right.
start=$(sed -n 's/^\([0-9]*\.[1-4]\) down 13$/\1/p' "$rec" | head -n 1)
[[ -n "$start" ]] || stop "no Enter in the recording"
start_frame=${start%.*}
waiting=$((${start#*.} <= 3 ? start_frame - 1 : start_frame))
sed -n "${waiting}p" "$WT_TMP/replayed" | grep -q '"ball":\[[0-9.-]*,[0-9.-]*,[0-9.-]*,[0-9.-]*,0\]' ||
  stop "the ball was not waiting in frame $waiting, before Start's Enter at $start: $(sed -n "${waiting}p" "$WT_TMP/replayed")"
sed -n "$((waiting + 1))p" "$WT_TMP/replayed" | grep -q '"ball":\[[0-9.-]*,[0-9.-]*,[0-9.-]*,[0-9.-]*,1\]' ||
  stop "Start's Enter at $start did not launch the ball: $(sed -n "$((waiting + 1))p" "$WT_TMP/replayed")"
wt_log "recorded $(wc -l <"$WT_TMP/replayed") frames with the controller; replayed to the same end"

# Watched, the recording ends on its verdict, which shows no frames and waits: Back ends it.
script="$WT_TMP/watch.script" pad_log="$WT_TMP/watch-pad.log" sent=0
: >"$script"
LD_PRELOAD="$shim" ORVANTA_PAD_SCRIPT="$script" ORVANTA_PAD_LOG="$pad_log" ORVANTA_PAD_AT_START=1 \
  wt_start_game "$rec"
wt_wait_window
wt_wait_caption 120 "Orvanta — watching game.rec: played, its $(grep -c ' checkpoint ' "$rec") checkpoints passed"
wt_focus_game
sleep 1
wt_game_ended && stop "the watched game ended by itself while its verdict showed"
echo "button $BACK 1" >>"$script"
wt_wait_game_end 30
[[ "$(wt_game_status)" == 0 ]] || stop "exit status $(wt_game_status) after Back over the verdict"
wt_log "Back ended the verdict of the watched game"
finish
