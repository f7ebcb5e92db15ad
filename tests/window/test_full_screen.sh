#!/usr/bin/env bash
# Full screen: --fullscreen on a 1600 x 1200 screen covers it with the first frame enlarged twice,
# each pixel a 2 x 2 block, byte for byte as the replay tool draws that frame; on 1920 x 1080 the
# frame is 1440 x 1080 in the middle, enlarged twice and smoothed down (within 38 dB PSNR of that
# computed from the replay tool's frame), with black either side. F11 brings the 800 x 600 window
# back where it opens, at (32, 32), and F11 again takes it to full screen; Alt+Enter toggles
# nothing and launches the ball as Enter does. The keys reach the game as any key does: a recording
# of it holds the presses of F11 and of Enter. Escape ends the game with status 0 from full screen.
# On an X server with no window manager, which answers no request for full screen, the window
# covers the 1024 x 768 screen by itself, the frame smoothed to it, and F11 toggles it as above.
# A preloaded shim holds the fourth swap, so the first frame stays on the screen while it is
# looked at.
# Usage: test_full_screen.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wt_need convert
wt_use_swap_hold
wt_reference_first_frame

# The client area, "X,Y WxH" on the screen.
geometry() {
  echo "$(wt_window_field 'Absolute upper-left X'),$(wt_window_field 'Absolute upper-left Y') $(wt_window_field Width)x$(wt_window_field Height)"
}

# await_geometry CASE EXPECTED: waits up to 20 s for the client area to be EXPECTED.
await_geometry() {
  local wanted_geometry=$2
  desktop_wait_until 20 eval '[[ "$(geometry)" == "$wanted_geometry" ]]' ||
    stop "$1: the client area is at $(geometry), expected $2"
  wt_log "$1: client area $2"
}

# crop NAME X Y WIDTH HEIGHT NEW: a part of screenshot NAME as NEW.ppm.
crop() {
  convert "$WT_TMP/$1.png" -crop "$4x$5+$2+$3" +repage -depth 8 "$WT_TMP/$6.ppm" ||
    stop "convert could not crop screenshot $1"
}

# toggle CASE EXPECTED: F11, and the client area becomes EXPECTED.
toggle() {
  wt_focus_game
  wt_key F11
  await_geometry "$1" "$2"
}

# --- 1600 x 1200: the frame exactly twice, over the whole screen --------------------------------
wt_start_desktop -screen 0 1600x1200x24
wt_start_held exact --fullscreen
await_geometry exact "0,0 1600x1200"
wt_shot_at exact 0 0 1600 1200
wt_release_hold exact
wt_keep exact
wt_pixels matches exact reference 2 || stop "exact: the screen does not show the first frame enlarged twice"
toggle "exact, F11" "32,32 800x600"
desktop_wait_until 30 eval 'wt_shot window && wt_pixels has-panel-text window >/dev/null' ||
  stop "exact, F11: the window shows no frame of the game"
wt_escape_ends_game "exact, F11"
wt_stop_desktop

# --- 1920 x 1080: 1440 x 1080 in the middle, black either side ---------------------------------
wt_start_desktop -screen 0 1920x1080x24
rec="$WT_TMP/wide.rec"
wt_start_held wide --fullscreen --record "$rec"
await_geometry wide "0,0 1920x1080"
wt_shot_at wide 240 0 1440 1080
wt_release_hold wide
wt_keep wide
wt_pixels smoothed wide reference 38 || stop "wide: the middle is not the first frame enlarged and smoothed to 1440 x 1080"
crop wide 0 0 240 1080 left
crop wide 1680 0 240 1080 right
wt_pixels black left || stop "wide: the screen's left 240 columns are not black"
wt_pixels black right || stop "wide: the screen's right 240 columns are not black"

toggle "wide, F11" "32,32 800x600"
desktop_wait_until 30 eval 'wt_shot waiting && wt_pixels ball-waiting waiting >/dev/null' ||
  stop "wide, F11: the window does not show the ball waiting"
wt_key alt+Return
desktop_wait_until 30 eval 'wt_shot launched && wt_pixels prompt-gone launched >/dev/null' ||
  stop "wide, Alt+Enter: the ball was not launched"
sleep 1
[[ "$(geometry)" == "32,32 800x600" ]] || stop "wide, Alt+Enter: the client area went to $(geometry)"
toggle "wide, F11 again" "0,0 1920x1080"
wt_escape_ends_game "wide, in full screen again"
[[ ! -s "$WT_TMP/game.err" ]] || stop "wide: the game wrote to standard error: $(head -c 300 "$WT_TMP/game.err")"
wt_stop_desktop

# --- A bare X server: nobody answers a request for full screen, so the window covers it itself ----
wt_start_x -screen 0 1024x768x24
wt_start_held bare --fullscreen
await_geometry bare "0,0 1024x768"
wt_shot_at bare 0 0 1024 768
wt_release_hold bare
wt_keep bare
wt_pixels smoothed bare reference 38 || stop "bare: the screen does not show the first frame enlarged and smoothed to 1024 x 768"
xdotool windowfocus --sync "$WT_WINDOW" || stop "bare: the game's window could not be given the focus"
wt_key F11
await_geometry "bare, F11" "32,32 800x600"
desktop_wait_until 30 eval 'wt_shot bare-window && wt_pixels has-panel-text bare-window >/dev/null' ||
  stop "bare, F11: the window shows no frame of the game"
wt_key F11
await_geometry "bare, F11 again" "0,0 1024x768"
wt_escape_ends_game "bare, in full screen again"
[[ ! -s "$WT_TMP/game.err" ]] || stop "bare: the game wrote to standard error: $(head -c 300 "$WT_TMP/game.err")"

# The recording holds F11 (122) twice, and the left Alt (164) then Enter (13), as the game took them.
presses=$(awk '$2 == "down" && ($3 == 122 || $3 == 164 || $3 == 13) {printf "%s ", $3}' "$rec")
[[ "$presses" == "122 164 13 122 " ]] ||
  stop "the recording's presses of F11, Alt and Enter are '$presses', expected '122 164 13 122 '"
finish
