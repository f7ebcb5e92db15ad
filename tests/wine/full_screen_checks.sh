# shellcheck shell=bash
# Full screen under Wine, on a 1920 x 1080 screen: `orvanta.exe --fullscreen` is a popup with no
# caption whose window rectangle, as Windows reports it, is the whole screen, and its client area
# too; the wall shows in the middle 1440 pixels, enlarged twice and smoothed down (within 38 dB PSNR
# of the Linux build's first frame made so), with black either side. Moved off the screen by another
# program and then told the displays changed (WM_DISPLAYCHANGE, which Windows sends after a change
# of resolution or of the monitors), it covers the screen again. F11 brings the 800 x 600 window
# back at (32, 32) with its caption; moved half off the screen and told the same, the window comes
# back onto it whole. Escape ends the game with status 0.
# Sourced by run.sh, whose play part calls check_full_screen.

readonly FULL_SCREEN=1920x1080x24

# full_screen_geometry: what Windows reports, "client X Y W H caption C; frame L T R B".
full_screen_geometry() {
  local client caption frame
  client=$(timeout 30 wine "$probe" geometry 2>&1 | tr -d '\r')
  caption=$(sed -n 's/^caption //p' <<<"$client")
  frame=$(timeout 30 wine "$probe" frame 2>&1 | tr -d '\r')
  echo "$(head -n 1 <<<"$client") caption $caption; $frame"
}

# await_full_screen_geometry NAME EXPECTED: waits up to 30 s for the probe to report EXPECTED, a
# pattern ("frame *": any frame).
await_full_screen_geometry() {
  local got="" i
  for ((i = 0; i < 30; i++)); do
    got=$(full_screen_geometry)
    # shellcheck disable=SC2053  # a pattern
    [[ "$got" == $2 ]] && break
    sleep 1
  done
  # shellcheck disable=SC2053
  if [[ "$got" == $2 ]]; then
    pass "full-screen.$1"
  else
    fail "full-screen.$1" "Windows reports '$got', expected '$2'"
    return 1
  fi
}

# The wall in the middle of the screen, and the two black bars beside it, from one screenshot;
# tried again while the game may still be drawing its first frames.
full_screen_picture() {
  local i wall="no screenshot" left="" right=""
  local shown_rows=$((WALL_ROWS * 1080 / 600))
  for ((i = 0; i < 40; i++)); do
    if desktop_shot "$WORK/full-wall.ppm" 240 0 1440 "$shown_rows" "$WORK/full.png" &&
      wall=$(python3 "$source_dir/tests/pixels.py" smoothed "$WORK/full-wall.ppm" "$WORK/reference.ppm" 38 2>&1) &&
      convert "$WORK/full.png" -crop 240x1080+0+0 +repage -depth 8 "$WORK/full-left.ppm" &&
      convert "$WORK/full.png" -crop 240x1080+1680+0 +repage -depth 8 "$WORK/full-right.ppm" &&
      left=$(python3 "$source_dir/tests/pixels.py" black "$WORK/full-left.ppm" 2>&1) &&
      right=$(python3 "$source_dir/tests/pixels.py" black "$WORK/full-right.ppm" 2>&1); then
      pass full-screen.centred
      echo "  $wall"
      return 0
    fi
    sleep 0.5
  done
  fail full-screen.centred "the wall: $wall; the left bar: ${left:-not looked at}; the right bar: ${right:-not looked at}"
}

check_full_screen() {
  [[ -f "$WORK/reference.ppm" ]] || {
    fail full-screen "no Linux frame to compare with"
    return 1
  }
  local mark
  mark=$(desktop_mark)
  stop_wine  # the server keeps the display it was started with
  if ! start_desktop -screen 0 "$FULL_SCREEN"; then
    fail full-screen.stage "no 1920 x 1080 display"
    desktop_stop_since "$mark"
    return 1
  fi
  wine "$exe" --fullscreen >"$WORK/full.out" 2>"$WORK/full.err" &
  game_pid=$!
  if window_id=$(find_game_window "$WINE_TIMEOUT"); then
    await_full_screen_geometry covers-the-screen "client 0 0 1920 1080 caption 0; frame 0 0 1920 1080" &&
      full_screen_picture
    timeout 30 wine "$probe" place 300 200 700 500 >/dev/null 2>&1 && timeout 30 wine "$probe" displaychange >/dev/null 2>&1
    await_full_screen_geometry follows-a-display-change "client 0 0 1920 1080 caption 0; frame 0 0 1920 1080"
    focus_game
    xdotool key F11
    await_full_screen_geometry f11-gives-the-window-back "client 32 32 800 600 caption 1; frame *"
    timeout 30 wine "$probe" place 1500 800 >/dev/null 2>&1 && timeout 30 wine "$probe" displaychange >/dev/null 2>&1
    await_full_screen_geometry window-follows-a-display-change "client * * 800 600 caption 1; frame * * 1920 1080"
    focus_game
    xdotool key Escape
    if ! wait_game_end 15 || [[ "$game_exit" != 0 ]]; then
      fail full-screen.escape "the game did not end with status 0 after Escape (status: ${game_exit:-still running})"
    fi
  else
    fail full-screen "no window captioned Orvanta within ${WINE_TIMEOUT}s; stderr: $(head -c 300 "$WORK/full.err")"
  fi
  stop_wine
  desktop_stop_since "$mark"
}
