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
first=""
desktop_wait_until 10 eval 'first=$(ball_in flight)' || stop "no ball in flight on screen within 10 s"
[[ "$first" != "(380, 400)" ]] || stop "the ball has not left its waiting place"
second=""
desktop_wait_until 10 eval 'second=$(ball_in later) && [[ "$second" != "$first" ]]' ||
  stop "the ball does not move: at $first, and then at ${second:-no place seen} for 10 s"
wt_log "ball at $first, then at $second"

wt_escape_ends_game
finish
