#!/usr/bin/env bash
# Four balls in all: with the bat parked at the left edge each launched ball falls past it; after
# each of the first three a fresh ball waits at (380, 400) and the panel's lives line changes;
# three seconds after the fourth is lost the game ends with status 0, no frame shown meanwhile.
# Usage: test_last_ball.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

wt_open_game
# Park the bat at x = 0: the ball falls at x = 380 and misses it.
wt_park_bat_left

for ball in 1 2 3; do
  wt_lose_ball "$ball"
  mv "$WT_TMP/after.png" "$WT_TMP/lost-$ball.png"
  wt_keep "lost-$ball"
done

wt_shot before
launched=$(desktop_now_ms)
wt_key Return
# Halfway through the last wait the window still shows the frame before the loss: no fresh
# ball, no prompt, the lives line as before the launch.
sleep 1.5
wt_game_ended && stop "the game ended $(($(wt_game_end_ms) - launched)) ms after the last launch, before its wait"
wt_shot waiting
wt_keep waiting
wt_pixels prompt-gone waiting || stop "a fresh ball's prompt is on screen after the last ball"
if wt_pixels lives-changed before waiting >/dev/null; then stop "the lives line changed after the last ball"; fi
wt_wait_game_end 30
took=$(($(wt_game_end_ms) - launched))
lost_to_end=$((took - 29 * 1000 / 60))
wt_log "exit status $(wt_game_status); ended $took ms after the last launch, about $lost_to_end ms after the loss"
[[ "$(wt_game_status)" == 0 ]] || stop "exit status $(wt_game_status), expected 0"
((lost_to_end >= 2000 && lost_to_end <= 4000)) || stop "the game ended $lost_to_end ms after the last loss, expected 3000 +- 1000"
finish
