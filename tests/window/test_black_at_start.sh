#!/usr/bin/env bash
# The first thing the player sees of the window is black, also with no window manager running (no
# frame will come, so nothing to wait for) on a white desktop: the window shows no white while its
# first frame is being made. A first frame is quickly made here, so a preloaded shim holds the
# game's first buffer swap back for 3 s; the screen, taken the moment the window is mapped, must
# then show the window black all over, and must have been taken before that swap went through.
# Usage: test_black_at_start.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wt_need xdotool xwininfo
wt_use_swap_hold

wt_start_x -wr  # a white root window: what a window without a background of its own shows
LD_PRELOAD="$WT_SHIM" ORVANTA_SWAP_HOLD_LOG="$WT_HOLD_LOG" wt_start_game
end=$(($(desktop_now_ms) + 60000))
until wt_find_window; do
  wt_game_ended && stop "the game ended with status $(wt_game_status) before its window showed"
  (($(desktop_now_ms) < end)) || stop "no window titled Orvanta after 60 s"
done
x=$(wt_window_field 'Absolute upper-left X')
y=$(wt_window_field 'Absolute upper-left Y')
wt_shot_at mapped "$x" "$y" 800 600
# Only a screenshot from before the first swap shows what the window itself is painted with.
[[ "$(wt_hold_state)" != released ]] || stop "the first swap went through before the screenshot was taken"
wt_keep mapped
wt_pixels black mapped || stop "the window just mapped at ($x, $y), its first frame held back, is not black"
wt_wait_first_frame
# The frame came through the shim, so the hold above really took place.
[[ "$(wt_hold_state)" == released ]] || stop "the shim never saw the first swap (state '$(wt_hold_state)')"
wt_escape_ends_game
finish
