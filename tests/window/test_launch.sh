#!/usr/bin/env bash
# Enter launches the waiting ball: the prompt under it goes and the ball moves from (380, 400).
# Usage: test_launch.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

wt_open_game
wt_shot waiting
wt_pixels ball-waiting waiting || stop "no waiting ball at (380, 400) with its prompt"
wt_keep waiting

wt_focus_game
sleep 0.3
wt_key Return
# With the bat where it starts the ball falls onto it, goes up to the wall and stays in play for
# a couple of seconds: time enough to see it without the prompt. A screenshot may catch the ball
# on the bat, where it cannot be told from it, so each look is taken again until it shows.
ball_in() {  # ball_in SHOT: prints the ball's place in a fresh screenshot SHOT; fails when none shows
  wt_shot "$1" && wt_pixels ball "$1" | sed -n 's/^ball at \((.*)\)$/\1/p' | grep .
}
desktop_wait_until 20 eval 'wt_shot launched && wt_pixels prompt-gone launched >/dev/null' ||
  stop "the prompt is still there after Enter: $(wt_pixels prompt-gone launched)"
wt_keep launched
# The ball's places, screenshot after screenshot. A ball flying straight up and down from x = 380
# passes back through its waiting place, so one look at (380, 400) proves nothing: the ball has
# left once some look shows it elsewhere, and moves once two looks differ. A ball that never left
# shows (380, 400) every time.
places=()
away=""  # a place it was seen at other than the waiting one
seen_moving() {
  local at
  at=$(ball_in flight) || return 1
  places+=("$at")
  [[ "$at" != "(380, 400)" ]] && away=$at
  [[ -n "$away" && "$(printf '%s\n' "${places[@]}" | sort -u | wc -l)" -ge 2 ]]
}
if ! desktop_wait_until 20 seen_moving; then
  ((${#places[@]} > 0)) || stop "no ball in flight on screen within 20 s"
  [[ -n "$away" ]] || stop "the ball has not left its waiting place: ${#places[@]} looks, all at (380, 400)"
  stop "the ball does not move: at $away in all ${#places[@]} looks"
fi
wt_log "ball seen at ${places[*]}"

wt_escape_ends_game
finish
