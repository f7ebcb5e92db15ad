# shellcheck shell=bash
# The exe at the display's scale under Wine. On a 2048 x 1536 virtual screen with the prefix's
# LogPixels at 192 (Windows' 200 %) the client area is 1600 x 1200 at (64, 64) and shows the wall
# enlarged twice, pixel for pixel the Linux build's; --scale 1 there gives 800 x 600 with the whole
# frame, caption included, on the work area; at 96 the window is 800 x 600 at (32, 32) as ever. On
# 1920 x 1080 at 144 (150 %) it is 1200 x 900 at (48, 48), the wall enlarged twice and smoothed
# down, within 38 dB PSNR of that computed from the Linux build's frame, with nothing on standard
# error; --scale 2 there is lowered to the largest window that fits, 1392 x 1044 under Wine's
# caption, moved up to end on the screen, and one line says so.
# Sourced by run.sh, whose play part calls check_scale. The DPI is set in a copy of the play part's
# prefix, so the other checks' prefix stays at 96 whatever happens here.

readonly SCALE_DPI_KEY='HKCU\Control Panel\Desktop'

# The copy of the prefix in $WINEPREFIX, made once; WINEPREFIX then names the copy.
use_dpi_prefix() {
  local copy=$WINEPREFIX-dpi
  stop_wine
  [[ -f "$copy/system.reg" ]] || cp -a "$WINEPREFIX" "$copy" || return 1
  export WINEPREFIX=$copy
}

# Windows' DPI for the whole (virtual) screen, as the Display settings would set it; read when Wine
# starts, so Wine is stopped after it.
set_log_pixels() {
  timeout 60 wine reg add "$SCALE_DPI_KEY" /v LogPixels /t REG_DWORD /d "$1" /f >"$WORK/reg.log" 2>&1
  local status=$?
  stop_wine
  return $status
}

# The wall's first 200 rows: at any scale the 4 x 3 steps allow (n / 200) they show as n whole rows.
readonly SMOOTH_ROWS=200

# The wall in the screenshot `shot` of a client area `width` pixels wide against the Linux build's:
# enlarged width / 800 times, pixel for pixel, where that is whole; else its first SMOOTH_ROWS rows
# enlarged by the next whole number and smoothed down, within 38 dB PSNR. Prints what it found.
wall_as_linux() {
  local shot=$1 width=$2
  if ((width % 800 == 0)); then
    python3 "$source_dir/tests/pixels.py" matches "$shot" "$WORK/reference.ppm" $((width / 800))
  else
    python3 "$source_dir/tests/pixels.py" smoothed "$shot" "$WORK/reference-smooth.ppm" 38
  fi
}

# scale_window NAME EXPECTED_CLIENT [GAME ARGUMENTS...]: the game's window as Windows reports it
# ("client X Y W H"), its frame on the work area (here the whole screen: Wine's work area is the
# virtual screen), and the wall enlarged as the client area's width says, against the Linux
# build's first frame; then Escape.
scale_window() {
  local name=$1 expected=$2 client frame rows width
  shift 2
  wine "$exe" "$@" >"$WORK/scale.out" 2>"$WORK/scale.err" &
  game_pid=$!
  window_id=$(find_game_window "$WINE_TIMEOUT") || {
    fail "scale.$name" "no window captioned Orvanta within ${WINE_TIMEOUT}s; stderr: $(head -c 300 "$WORK/scale.err")"
    return 1
  }
  client=$(timeout 30 wine "$probe" geometry 2>&1 | tr -d '\r' | head -n1)
  frame=$(timeout 30 wine "$probe" frame 2>&1 | tr -d '\r')
  read -r _ frame_left frame_top _ <<<"$frame"
  if [[ "$client" != "$expected" ]]; then
    fail "scale.$name.window" "Windows reports $client, expected $expected"
  elif [[ ! "$frame" =~ ^frame\  ]] || ((frame_left < 0 || frame_top < 0)); then
    fail "scale.$name.window" "the frame is not on the work area: $frame (the client area: $client)"
  else
    pass "scale.$name.window"
  fi
  echo "  $client; $frame"
  read -r _ _ _ width _ <<<"$client"
  rows=$((width % 800 == 0 ? WALL_ROWS * width / 800 : SMOOTH_ROWS * width / 800))
  read -r client_x client_y _ _ <<<"$(desktop_window_geometry "$window_id")"
  local i result="no screenshot" same=0
  for ((i = 0; i < 40; i++)); do
    if desktop_shot "$WORK/scaled-wall.ppm" "$client_x" "$client_y" "$width" "$rows" &&
      result=$(wall_as_linux "$WORK/scaled-wall.ppm" "$width" 2>&1); then
      same=1
      break
    fi
    sleep 0.5
  done
  if ((same)); then
    pass "scale.$name.wall-matches-linux"
    echo "  $result"
  else
    fail "scale.$name.wall-matches-linux" "Windows vs Linux: $result"
  fi
  focus_game
  xdotool key Escape
  if ! wait_game_end 15 || [[ "$game_exit" != 0 ]]; then
    fail "scale.$name.escape" "the game did not end with status 0 after Escape (status: ${game_exit:-still running})"
  fi
  stop_wine
}

# Standard error of the last scale_window without the carriage returns: `want` exactly, a line of
# the game's (empty for none: Wine's own lines may come and go).
scale_error_is() {
  local name=$1 want=$2 got
  got=$(tr -d '\r' <"$WORK/scale.err" | grep '^orvanta: ')
  if [[ "$got" == "$want" ]]; then
    pass "scale.$name.stderr"
  else
    fail "scale.$name.stderr" "the game's lines on standard error are '$got', expected '$want'"
  fi
}

scale_at_192() {
  set_log_pixels 192 || {
    fail scale.stage "wine reg could not set LogPixels: $(tail -n2 "$WORK/reg.log")"
    return 1
  }
  scale_window dpi-192 "client 64 64 1600 1200"
  scale_window dpi-192-scale-1 "client 32 40 800 600" --scale 1
  set_log_pixels 96 && scale_window dpi-96 "client 32 32 800 600"
}

scale_at_144() {
  set_log_pixels 144 || {
    fail scale.stage "wine reg could not set LogPixels: $(tail -n2 "$WORK/reg.log")"
    return 1
  }
  scale_window dpi-144 "client 48 48 1200 900"
  scale_error_is dpi-144 ""
  scale_window dpi-144-scale-2 "client 56 33 1392 1044" --scale 2
  scale_error_is dpi-144-scale-2 \
    "orvanta: --scale 2 is shown at 1.74: 1600 x 1200 and the window's frame do not fit the 1920 x 1080 work area"
}

# on_screen SIZE CASES: a virtual screen of SIZE (W x H) in a desktop of its own, and the prefix's
# copy, for the function CASES.
on_screen() {
  local mark saved_prefix=$WINEPREFIX
  mark=$(desktop_mark)
  if ! start_desktop -screen 0 "${1}x24" || ! use_dpi_prefix; then
    fail scale.stage "no $1 display or no copy of the Wine prefix"
  else
    "$2"
  fi
  stop_wine
  desktop_stop_since "$mark"
  export WINEPREFIX=$saved_prefix
}

check_scale() {
  [[ -f "$WORK/reference.ppm" ]] || {
    fail scale "no Linux frame to compare with"
    return 1
  }
  convert "$WORK/reference.ppm" -crop "800x$SMOOTH_ROWS+0+0" +repage "$WORK/reference-smooth.ppm" || {
    fail scale "convert could not crop the Linux frame"
    return 1
  }
  on_screen 2048x1536 scale_at_192
  on_screen 1920x1080 scale_at_144
}
