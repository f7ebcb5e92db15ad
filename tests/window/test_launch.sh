#!/usr/bin/env bash
# Enter launches the waiting ball: the prompt under it goes and the ball moves from (380, 400).
# Usage: test_launch.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

wt_open_game
wt_shot waiting
wt_pixels ball-waiting waiting || wt_fail "no waiting ball at (380, 400) with its prompt"
wt_keep waiting

wt_focus_game
sleep 0.3
wt_key Return
# With the bat where it starts the ball falls onto it, goes up to the wall and stays in play for
# a couple of seconds: time enough to see it without the prompt.
wt_wait_until 20 eval 'wt_shot launched && wt_pixels prompt-gone launched >/dev/null' ||
  wt_fail "the prompt is still there after Enter"
wt_keep launched
first=$(wt_pixels ball launched | sed -n 's/^ball at //p')
wt_shot later
second=$(wt_pixels ball later | sed -n 's/^ball at //p')
wt_log "ball at $first, then at $second"
[[ "$first" == "("* && "$second" == "("* ]] || wt_fail "no ball in flight on screen"
[[ "$first" != "(380, 400)" ]] || wt_fail "the ball has not left its waiting place"
[[ "$first" != "$second" ]] || wt_fail "the ball does not move"

wt_key Escape
wt_wait_game_end 30
[[ "$(wt_game_status)" == 0 ]] || wt_fail "exit status $(wt_game_status) after Escape"
wt_log "PASS"
