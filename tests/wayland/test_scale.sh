#!/usr/bin/env bash
# The window under a real Wayland compositor (headless sway), started as a desktop starts it, with
# WAYLAND_DISPLAY and DISPLAY both set, at output scales 1, 1.5 and 2, natively and through
# Xwayland (SDL_VIDEODRIVER=x11). Natively it is a Wayland window whose app_id is the desktop
# entry's id, floating at its size, and the output shows the first frame as the replay tool draws
# it: byte for byte at 1, every pixel a 2 x 2 block at 2, at 1.5 the frame enlarged twice and
# smoothed down to 1200 x 900 within 38 dB. Through Xwayland it is an X window of that class, its
# own pixels the frame byte for byte, which the compositor then enlarges: at 2 in whole blocks, at
# 1.5 only within a looser bound (25 dB; 31.6 measured), the reason the game is a Wayland client
# wherever it can be. Then a window the window manager holds smaller (Xwayland on a short output)
# and one a rule tiles (natively): each shows the whole frame in the largest 4:3 step it holds.
# Usage: test_scale.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wt_reference_first_frame
# The app_id the desktop entry is found by: its own file name.
app=$(basename "$WT_SOURCE"/packaging/linux/*.desktop .desktop)

# The X window's own pixels, read from Xwayland, against the frame.
x_side_matches() {
  local id
  id=$(wl_as_user xdotool search --name '^Orvanta$' 2>/dev/null | head -1)
  [[ -n "$id" ]] || stop "$1: no X window titled Orvanta on $WL_X_DISPLAY"
  wl_as_user import -window "$id" "$WL_DIR/$1-x.ppm" || stop "$1: import could not read the X window"
  convert "$WL_DIR/$1-x.ppm" -alpha off -depth 8 "$WT_TMP/$1-x.ppm" || stop "$1: convert could not read the X window's pixels"
  wt_pixels matches "$1-x" reference 1 || stop "$1: the X window's own pixels are not the first frame"
}

# whole UNITS SCALE: whether UNITS logical units are a whole number of pixels at SCALE.
whole() { python3 -c 'import sys; v = float(sys.argv[1]) * float(sys.argv[2]); sys.exit(v != round(v))' "$1" "$2"; }

# row NAME MODE SCALE DRIVER LOGICAL_WIDTH CHECK [LEAST_PSNR]: the game in sway on an output of
# MODE at SCALE, SDL's driver DRIVER (wayland: the default; x11: Xwayland forced), its window
# LOGICAL_WIDTH units wide; the output's picture of it checked as CHECK (matches or smoothed).
row() {
  local name=$1 mode=$2 scale=$3 driver=$4 width=$5 check=$6 least=${7:-}
  wl_start_sway "$mode" "$scale"
  WL_GAME_ENV=()
  [[ "$driver" == wayland ]] || WL_GAME_ENV=("SDL_VIDEODRIVER=$driver")
  wl_start_held "$name"
  wl_wait_window "$app"
  # Whole pixels at any scale: the content's corner moved to a logical position that is a whole
  # number of pixels, so the compositor copies the window's pixels rather than blend them.
  local criteria="app_id=\"$app\""
  [[ "$driver" == wayland ]] || criteria="class=\"$app\""
  local shell x y w h kind to_x=100 to_y=100 tries
  for tries in 1 2 3; do
    wl_as_user swaymsg "[$criteria] move position $to_x $to_y" >/dev/null || stop "$name: sway could not move the window"
    wl_wait_window "$app"
    read -r shell x y w h kind <<<"$WL_WINDOW"
    whole "$x" "$scale" && whole "$y" "$scale" && break
    whole "$x" "$scale" || to_x=$((to_x + 1))
    whole "$y" "$scale" || to_y=$((to_y + 1))
  done
  wt_log "$name: a $shell window ($kind) at $x,$y, $w x $h units"
  local wanted_shell=xdg_shell
  [[ "$driver" == wayland ]] || wanted_shell=xwayland
  [[ "$shell" == "$wanted_shell" ]] || stop "$name: the window is $shell, expected $wanted_shell"
  [[ "$kind" == floating_con ]] || stop "$name: sway tiles the window ($kind) rather than keep it at its size"
  [[ "$w" == "$width" ]] || stop "$name: the window is $w units wide, expected $width"
  local px py pw ph
  read -r px py pw ph < <(python3 -c "import sys; s=float(sys.argv[1]); print(*[round(float(v)*s) for v in sys.argv[2:]])" "$scale" "$x" "$y" "$w" "$h")
  wl_shot "$name" "$px" "$py" "$pw" "$ph"
  [[ "$(wt_hold_state)" == holding ]] || stop "$name: the second frame's swap went through before the screenshot"
  wt_keep "$name"
  if [[ "$check" == matches ]]; then
    wt_pixels matches "$name" reference $((pw / 800)) || stop "$name: the output does not show the first frame enlarged $((pw / 800)) times"
  else
    wt_pixels smoothed "$name" reference "$least" || stop "$name: the output does not show the first frame at $pw x $ph within $least dB"
  fi
  [[ "$driver" == wayland ]] || x_side_matches "$name"
  wt_release_hold "$name"
  kill "$WT_GAME_PID" 2>/dev/null || true
  wt_wait_game_end 10
  wl_stop_sway
}

# Through Xwayland on a 1920 x 1080 output at scale 2 the X screen has 540 rows: the window manager
# holds the window at 800 x 540, and the whole frame shows in it, 720 x 540 between black bars, its
# wall whole, with one line saying so; the compositor then enlarges that twice.
short_output() {
  local name=xwayland-short
  wl_start_sway 1920x1080 2
  WL_GAME_ENV=(SDL_VIDEODRIVER=x11)
  wl_start_held "$name"
  wl_wait_window "$app"
  local shell x y w h kind id
  read -r shell x y w h kind <<<"$WL_WINDOW"
  wt_log "$name: a $shell window ($kind) at $x,$y, $w x $h units"
  [[ "$w x $h" == "800 x 540" ]] || stop "$name: the window is $w x $h, expected 800 x 540"
  local held="orvanta: the window manager holds the window at 800 x 540, not 800 x 600: the game is shown at 0.9, 720 x 540"
  [[ "$(cat "$WT_TMP/game.err")" == "$held" ]] || stop "$name: standard error is not the one line '$held'"
  id=$(wl_as_user xdotool search --name '^Orvanta$' 2>/dev/null | head -1)
  wl_as_user import -window "$id" "$WL_DIR/$name-x.ppm" || stop "$name: import could not read the X window"
  convert "$WL_DIR/$name-x.ppm" -crop 720x540+40+0 +repage -alpha off -depth 8 "$WT_TMP/$name-x.ppm" &&
    convert "$WL_DIR/$name-x.ppm" -crop 40x540+0+0 +repage -alpha off -depth 8 "$WT_TMP/$name-left.ppm" &&
    convert "$WL_DIR/$name-x.ppm" -crop 40x540+760+0 +repage -alpha off -depth 8 "$WT_TMP/$name-right.ppm" ||
    stop "$name: convert could not crop the X window's pixels"
  wt_pixels smoothed "$name-x" reference 38 || stop "$name: the window does not show the whole frame at 720 x 540"
  wt_pixels black "$WT_TMP/$name-left.ppm" && wt_pixels black "$WT_TMP/$name-right.ppm" || stop "$name: the bars beside the picture are not black"
  wl_shot "$name" $(((x + 40) * 2)) $((y * 2)) 1440 1080
  wt_keep "$name"
  wt_pixels matches "$name" "$name-x" 2 || stop "$name: the output does not show the window's picture enlarged twice"
  wt_release_hold "$name"
  kill "$WT_GAME_PID" 2>/dev/null || true
  wt_wait_game_end 10
  wl_stop_sway
}

# A rule of the user's tiles the window (sway's `floating disable`): the tile shows the largest
# picture of the frame's 4:3 shape it holds, centred on black, smoothed: frame 59 (swap 62 held),
# well after the tile's size has come, against the replay tool's frame 59.
tiled() {
  local name=native-tiled
  EGL_PLATFORM=surfaceless "$WT_BUILD/orvanta-replay" --frames 59 --png "59:$WT_TMP/frame59.png" </dev/null >/dev/null 2>&1 &&
    convert "$WT_TMP/frame59.png" -alpha off "$WT_TMP/frame59.ppm" || stop "$name: the replay tool drew no frame 59"
  wl_start_sway 1024x768 1
  wl_as_user swaymsg "for_window [app_id=\"$app\"] floating disable" >/dev/null || stop "$name: sway took no rule"
  WL_GAME_ENV=()
  wl_start_held "$name" 62
  wl_wait_window "$app"
  local shell x y w h kind
  read -r shell x y w h kind <<<"$WL_WINDOW"
  wt_log "$name: a $shell window ($kind) at $x,$y, $w x $h units"
  [[ "$kind" == con ]] || stop "$name: sway did not tile the window ($kind)"
  local n=$(((w / 4) < (h / 3) ? (w / 4) : (h / 3)))
  wl_shot "$name" $((x + (w - 4 * n) / 2)) $((y + (h - 3 * n) / 2)) $((4 * n)) $((3 * n))
  wt_keep "$name"
  wt_pixels smoothed "$name" frame59 38 || stop "$name: the tile does not show frame 59 at $((4 * n)) x $((3 * n))"
  wt_release_hold "$name"
  kill "$WT_GAME_PID" 2>/dev/null || true
  wt_wait_game_end 10
  wl_stop_sway
}

row native-1 1024x768 1 wayland 800 matches
row native-1.5 1800x1350 1.5 wayland 800 smoothed 38
row native-2 2048x1536 2 wayland 800 matches
row xwayland-1 1024x768 1 x11 800 matches
row xwayland-1.5 1800x1350 1.5 x11 800 smoothed 25
row xwayland-2 2048x1536 2 x11 800 matches
short_output
tiled
finish
