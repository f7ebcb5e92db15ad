#!/usr/bin/env bash
# The window at the desktop's scale: with Xft.dpi 192 on a 2048 x 1536 screen the client area is
# 1600 x 1200 at (64, 64) and shows the first frame enlarged twice, each pixel a 2 x 2 block, byte
# for byte as the replay tool draws that frame; with --scale 1, or no Xft.dpi, it is today's
# 800 x 600 at (32, 32) with the frame itself. With Xft.dpi 144 on 1920 x 1080 it is 1200 x 900 at
# (48, 48), the frame enlarged twice and smoothed down, within 38 dB PSNR of that computed from the
# replay tool's frame; on 1024 x 768, where 1.5 cannot fit, it is the largest that fits with
# openbox's frame (its caption drawn at 144 dpi too), 988 x 741, moved up and left to end on the
# screen, and one line on standard error says so. A preloaded shim holds the second frame's swap, so the
# first frame stays on the screen while it is looked at.
# Usage: test_scale.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wt_need xrdb xprop convert
wt_use_swap_hold
wt_reference_first_frame

# play NAME EXPECTED_GEOMETRY [GAME ARGUMENTS...]: starts the game with its second frame held,
# checks where its client area is and how large ("X,Y WxH"), and that the first frame shows at the
# scale that size means, then ends the hold and the game.
play() {
  local name=$1 expected=$2 got k
  shift 2
  wt_start_held "$name" "$@"
  got="$(wt_window_field 'Absolute upper-left X'),$(wt_window_field 'Absolute upper-left Y') $(wt_window_field Width)x$(wt_window_field Height)"
  wt_log "$name: client area $got"
  [[ "$got" == "$expected" ]] ||
    stop "$name: client area at $got, expected $expected (the frame: $(xprop -id "$WT_WINDOW" _NET_FRAME_EXTENTS))"
  local x=${got%%,*} y=${got#*,} width=${got#* }
  y=${y%% *}
  k=$((${width%x*} / 800))
  local hints
  hints=$(xprop -id "$WT_WINDOW" WM_NORMAL_HINTS)
  grep -q "program specified minimum size: ${width/x/ by }" <<<"$hints" &&
    grep -q "program specified maximum size: ${width/x/ by }" <<<"$hints" ||
    stop "$name: the window manager is not told to keep it at $width: $hints"
  wt_shot_at "$name" "$x" "$y" "${width%x*}" "${width#*x}"
  [[ "$(wt_hold_state)" == holding ]] || stop "$name: the second frame's swap went through before the screenshot"
  wt_keep "$name"
  if ((${width%x*} % 800 == 0)); then
    wt_pixels matches "$name" reference "$k" ||
      stop "$name: the window does not show the first frame enlarged $k times"
  else
    wt_pixels smoothed "$name" reference 38 ||
      stop "$name: the window does not show the first frame enlarged and smoothed down to $width"
  fi
  wt_release_hold "$name"
  wt_focus_game
  wt_escape_ends_game "$name"
}

wt_start_desktop -screen 0 2048x1536x24
xrdb -load - <<<'Xft.dpi: 192' || stop "xrdb could not load Xft.dpi"
play xft-dpi-192 "64,64 1600x1200"
play scale-1 "32,32 800x600" --scale 1
xrdb -remove || stop "xrdb could not remove the resources"
play no-xft-dpi "32,32 800x600"
wt_stop_desktop

wt_start_desktop -screen 0 1920x1080x24
xrdb -load - <<<'Xft.dpi: 144' || stop "xrdb could not load Xft.dpi"
play xft-dpi-144 "48,48 1200x900"
[[ ! -s "$WT_TMP/game.err" ]] || stop "xft-dpi-144: the game wrote to standard error: $(head -c 300 "$WT_TMP/game.err")"
wt_stop_desktop

# openbox draws its caption's text at Xft.dpi too, once it has read it: loaded before openbox
# starts, the caption is 26 pixels tall in every run (20 at 96 dpi), and the fit depends on it.
wt_start_x
xrdb -load - <<<'Xft.dpi: 144' || stop "xrdb could not load Xft.dpi"
desktop_start_wm || stop "$DESKTOP_ERROR"
play xft-dpi-144-too-small "35,26 988x741"
lowered="orvanta: the display's scale 1.5 is shown at 1.235: 1200 x 900 and the window's frame do not fit the 1024 x 768 work area"
[[ "$(cat "$WT_TMP/game.err")" == "$lowered" ]] ||
  stop "xft-dpi-144-too-small: standard error is not the one line '$lowered' but: $(head -c 300 "$WT_TMP/game.err")"
finish
