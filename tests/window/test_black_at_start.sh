#!/usr/bin/env bash
# The first thing the player sees of the window is black, also with no window manager running (no
# frame will come, so nothing to wait for) on a white desktop: the window shows no white while its
# first frame is being made. A first frame is quickly made here, so a preloaded shim holds the
# game's first buffer swap back for 3 s; the screen, taken the moment the window is mapped, must
# then show the window black all over, and must have been taken before that swap went through.
# Usage: test_black_at_start.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wt_need xdotool xwininfo import convert
shim="$WT_BUILD/orvanta-slow-first-swap.so"
[[ -f "$shim" ]] || wt_fail "no swap-holding shim at $shim"
hold_log="$WT_TMP/swap-hold"
hold_state() { cat "$hold_log" 2>/dev/null || true; }

wt_start_x -wr  # a white root window: what a window without a background of its own shows
LD_PRELOAD="$shim" ORVANTA_SWAP_HOLD_LOG="$hold_log" wt_start_game
end=$(($(wt_now_ms) + 60000))
until wt_find_window; do
  wt_game_ended && wt_fail "the game ended with status $(wt_game_status) before its window showed"
  (($(wt_now_ms) < end)) || wt_fail "no window titled Orvanta after 60 s"
done
import -window root "$WT_TMP/mapped.png" 2>/dev/null || wt_fail "import could not take a screenshot"
# Only a screenshot from before the first swap shows what the window itself is painted with.
[[ "$(hold_state)" != released ]] || wt_fail "the first swap went through before the screenshot was taken"
x=$(wt_window_field 'Absolute upper-left X')
y=$(wt_window_field 'Absolute upper-left Y')
convert "$WT_TMP/mapped.png" -crop "800x600+$x+$y" +repage "$WT_TMP/mapped.ppm"
wt_keep mapped
wt_pixels black mapped || wt_fail "the window just mapped at ($x, $y), its first frame held back, is not black"
wt_wait_first_frame
# The frame came through the shim, so the hold above really took place.
[[ "$(hold_state)" == released ]] || wt_fail "the shim never saw the first swap (state '$(hold_state)')"
wt_key Escape
wt_wait_game_end 30
[[ "$(wt_game_status)" == 0 ]] || wt_fail "exit status $(wt_game_status) after Escape"
wt_log "PASS"
