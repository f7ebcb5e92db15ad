# Shared helpers of the window tests: the desktop of tests/desktop.sh, the game started in it, its
# window found, keys sent, screenshots taken, and everything torn down on the way out. Each test is
# one check, named window.SCRIPT, that passes and fails as tests/checks.sh says; a failure stops it
# and shows the game's standard error.
# Sourced by tests/window/test_*.sh after `set -euo pipefail`; $1 is the build dir, $2 the source dir.
# Every wait has a deadline; none of these helpers can hang.

export LC_ALL=C  # plain tool output
unset WAYLAND_DISPLAY  # SDL must talk to our X server, not to a compositor of the caller's

WT_BUILD=$(cd "${1:?build dir}" && pwd)
WT_SOURCE=$(cd "${2:?source dir}" && pwd)
WT_GAME="$WT_BUILD/orvanta"
WT_TMP=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-window.XXXXXX")
WT_NAME=$(basename "$0" .sh)
WT_GAME_PID=""    # the game itself
WT_RUNNER_PID=""  # the subshell that waits for it and writes its status
WT_EXTRA_PIDS=()

source "$WT_SOURCE/tests/desktop.sh"
CHECK_SUITE=window CHECK_NAME=$WT_NAME CHECK_CONTEXT=wt_game_stderr
source "$WT_SOURCE/tests/checks.sh"

wt_game_stderr() {
  [[ -s "$WT_TMP/game.err" ]] || return 0
  echo "[$WT_NAME] the game's stderr:"
  sed 's/^/    /' "$WT_TMP/game.err"
}

wt_cleanup() {
  local pid
  for pid in "$WT_GAME_PID" "${WT_EXTRA_PIDS[@]}" "$WT_RUNNER_PID"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
  # Give them a moment to go, then make sure.
  local end=$(($(desktop_now_ms) + 3000))
  for pid in "$WT_GAME_PID" "${WT_EXTRA_PIDS[@]}" "$WT_RUNNER_PID"; do
    [[ -z "$pid" ]] && continue
    while kill -0 "$pid" 2>/dev/null && (($(desktop_now_ms) < end)); do sleep 0.05; done
    kill -9 "$pid" 2>/dev/null || true
  done
  desktop_cleanup
  rm -rf "$WT_TMP"
}
trap wt_cleanup EXIT
trap 'exit 130' INT TERM HUP

wt_log() { echo "[$WT_NAME] $*"; }

wt_need() { desktop_need "$@" || stop "$DESKTOP_ERROR"; }

# wt_start_x [XVFB_OPTIONS...], wt_start_desktop [XVFB_OPTIONS...]: the X server alone, or with
# openbox (tests/desktop.sh).
wt_start_x() { desktop_start_x "$@" || stop "$DESKTOP_ERROR"; }
wt_start_desktop() { desktop_start "$@" || stop "$DESKTOP_ERROR"; }
# The benches' screen: ORVANTA_SCREEN's size (1024x768x24 unless set), with openbox when
# ORVANTA_WM=1 (full screen needs a window manager).
wt_start_bench_screen() {
  if [[ "${ORVANTA_WM:-}" == 1 ]]; then
    wt_start_desktop -screen 0 "${ORVANTA_SCREEN:-1024x768x24}"
  else
    wt_start_x -screen 0 "${ORVANTA_SCREEN:-1024x768x24}"
  fi
}

# Ends the window manager and the X server (after the game has ended), so a test can start another
# desktop of another size.
wt_stop_desktop() { desktop_stop_since 0; }

# wt_start_game [ARGUMENTS...]: starts the game in the background with those arguments; its exit
# status and the moment it ended (ms) land in $WT_TMP/status once it has ended.
wt_start_game() {
  [[ -x "$WT_GAME" ]] || stop "no game binary at $WT_GAME"
  rm -f "$WT_TMP/status" "$WT_TMP/game.pid"
  (
    "$WT_GAME" "$@" >"$WT_TMP/game.out" 2>"$WT_TMP/game.err" &
    echo $! >"$WT_TMP/game.pid"
    set +e
    wait $!
    status=$?
    echo "$status $(desktop_now_ms)" >"$WT_TMP/status.part"
    mv "$WT_TMP/status.part" "$WT_TMP/status"
  ) &
  WT_RUNNER_PID=$!
  desktop_wait_until 10 test -s "$WT_TMP/game.pid" || stop "the game did not start"
  WT_GAME_PID=$(cat "$WT_TMP/game.pid")
}

wt_game_ended() { [[ -s "$WT_TMP/status" ]]; }
wt_game_status() { cut -d' ' -f1 "$WT_TMP/status"; }
wt_game_end_ms() { cut -d' ' -f2 "$WT_TMP/status"; }

# wt_wait_game_end SECONDS: waits for the game to end; fails on the deadline.
wt_wait_game_end() {
  desktop_wait_until "$1" wt_game_ended || stop "the game was still running after $1 s"
}

wt_find_window() { desktop_find_window && WT_WINDOW=$DESKTOP_WINDOW; }

# Waits for the game's window to be mapped and sets WT_WINDOW to its id.
wt_wait_window() {
  wt_need xdotool xwininfo
  local end=$(($(desktop_now_ms) + 60000))
  until wt_find_window; do
    wt_game_ended && stop "the game ended with status $(wt_game_status) before its window showed"
    (($(desktop_now_ms) < end)) || stop "no window titled Orvanta shown after 60 s; the named windows:
$(desktop_window_list)"
    sleep 0.1
  done
}

# wt_window_field FIELD: one line of xwininfo about the game's window, e.g. "Width".
wt_window_field() { desktop_window_field "$WT_WINDOW" "$1"; }

wt_window_mapped() { [[ "$(wt_window_field 'Map State')" == IsViewable ]]; }

# wt_has_focus WINDOW: the X server sends WINDOW the keys, and openbox counts it as its active
# window (_NET_ACTIVE_WINDOW). openbox learns of a focus change a moment after the server makes
# it, and applies Alt+F4 to the window it counts active: a key sent in between closes nothing.
wt_has_focus() {
  [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" && "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]]
}

# wt_focus WINDOW WHAT: gives WINDOW the keyboard focus through the window manager and waits
# until it has it.
wt_focus() {
  wt_has_focus "$1" && return 0
  xdotool windowactivate "$1" 2>/dev/null || true
  desktop_wait_until 20 wt_has_focus "$1" ||
    stop "$2 did not get the keyboard focus within 20 s: the server's focus is on $(xdotool getwindowfocus 2>&1), openbox's active window is $(xdotool getactivewindow 2>&1); the named windows:
$(desktop_window_list)"
}

wt_focus_game() { wt_focus "$WT_WINDOW" "the game's window"; }

# wt_start_other NAME [XMESSAGE_OPTIONS...]: another program's window, an xmessage titled NAME;
# waits until it shows and sets WT_OTHER to its window and WT_OTHER_PID to its process.
wt_start_other() {
  local name=$1
  shift
  wt_need xmessage
  xmessage -name "$name" -title "$name" "$@" "another program" 2>"$WT_TMP/$name.err" &
  WT_OTHER_PID=$!
  WT_EXTRA_PIDS+=("$WT_OTHER_PID")
  WT_OTHER=""
  desktop_wait_until 30 wt_find_other "$name" ||
    stop "the window of xmessage $name did not show within 30 s; xmessage $(kill -0 "$WT_OTHER_PID" 2>/dev/null && echo "still runs" || echo "has ended"), its stderr: $(head -c 300 "$WT_TMP/$name.err"); the named windows:
$(desktop_window_list)"
}

wt_find_other() {
  WT_OTHER=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
  [[ -n "$WT_OTHER" ]]
}

# wt_shot NAME: screenshot of the whole screen as $WT_TMP/NAME.png, and the game's client area
# (800 x 600 from its absolute position) as $WT_TMP/NAME.ppm for the pixel checks.
wt_shot() {
  local x y
  wt_game_ended && stop "the game ended with status $(wt_game_status) before screenshot $1"
  x=$(wt_window_field 'Absolute upper-left X')
  y=$(wt_window_field 'Absolute upper-left Y')
  [[ -n "$x" && -n "$y" ]] || stop "the game's window is gone (screenshot $1)"
  wt_shot_at "$1" "$x" "$y" 800 600
}

# wt_shot_at NAME X Y WIDTH HEIGHT: the screen as $WT_TMP/NAME.png, and the rectangle WIDTH x
# HEIGHT at (X, Y) of it as $WT_TMP/NAME.ppm.
wt_shot_at() {
  desktop_shot "$WT_TMP/$1.ppm" "$2" "$3" "$4" "$5" "$WT_TMP/$1.png" || stop "$DESKTOP_ERROR"
}

# wt_keep NAME: copies a screenshot into the build dir, where it outlives the test.
wt_keep() {
  cp "$WT_TMP/$1.png" "$WT_BUILD/$WT_NAME-$1.png"
  wt_log "screenshot: $WT_BUILD/$WT_NAME-$1.png"
}

# wt_pixels CHECK ARGS...: runs tests/pixels.py on screenshots (ppm names without suffix).
wt_pixels() {
  local check=$1
  shift
  local args=() a
  for a in "$@"; do
    if [[ -f "$WT_TMP/$a.ppm" ]]; then args+=("$WT_TMP/$a.ppm"); else args+=("$a"); fi
  done
  python3 "$WT_SOURCE/tests/pixels.py" "$check" "${args[@]}"
}

# Waits until the game shows a frame: the panel's text is on screen.
wt_wait_first_frame() {
  local end=$(($(desktop_now_ms) + 60000))
  until wt_shot first && wt_pixels has-panel-text first >/dev/null; do
    wt_game_ended && stop "the game ended with status $(wt_game_status) before its first frame"
    (($(desktop_now_ms) < end)) || stop "no frame with the status panel after 60 s"
    sleep 0.2
  done
}

# The usual start of a test: the desktop, the game (with the arguments given), its window and its
# first frame on screen.
wt_open_game() {
  wt_start_desktop
  wt_start_game "$@"
  wt_wait_window
  wt_wait_first_frame
}

wt_key() { xdotool key --delay 0 "$@"; }

# wt_bat_centre SHOT: prints the bat's centre (x) in a fresh screenshot SHOT.
wt_bat_centre() {
  wt_shot "$1"
  wt_pixels bat "$1" | sed -n 's/^bat centre \([0-9.]*\),.*/\1/p'
}

# wt_bat_at SHOT CENTRE WHY: a fresh screenshot SHOT shows the bat centred at x = CENTRE; else the
# test stops with WHY, naming the screenshot.
wt_bat_at() {
  wt_shot "$1"
  wt_pixels bat "$1" "$2" || stop "$3 (see $WT_BUILD/$WT_NAME-$1.png)"
}

# wt_wait_caption SECONDS CAPTION: waits until the game's window has the caption CAPTION; else the
# test stops, naming the caption it has.
wt_wait_caption() {
  desktop_wait_until "$1" wt_caption_is "$2" ||
    stop "the caption is '$(xdotool getwindowname "$WT_WINDOW" 2>&1)', not '$2', after $1 s (the game $(wt_game_ended && echo "ended with status $(wt_game_status)" || echo "still runs"))"
}
wt_caption_is() { [[ "$(xdotool getwindowname "$WT_WINDOW" 2>/dev/null)" == "$1" ]]; }

# wt_escape_ends_game [CASE]: Escape ends the game, with status 0, within 30 s; else the test
# stops, the CASE named. The game's window has the focus (wt_focus_game) beforehand.
wt_escape_ends_game() {
  wt_key Escape
  wt_wait_game_end 30
  [[ "$(wt_game_status)" == 0 ]] || stop "${1:+$1: }exit status $(wt_game_status) after Escape"
}

# wt_leave_game_holding KEY: presses KEY in the game and, still holding it, switches to another
# program (an xmessage lower right); 0.3 s in each.
wt_leave_game_holding() {
  wt_start_other elsewhere -geometry +600+500
  wt_focus_game
  xdotool keydown "$1"
  sleep 0.3
  wt_focus "$WT_OTHER" "the other program"
  sleep 0.3
}

# Parks the bat at the left edge (Left held for 2 s), where every launched ball misses it: the ball
# falls at x = 380.
wt_park_bat_left() {
  wt_focus_game
  sleep 0.3
  xdotool keydown Left
  sleep 2
  xdotool keyup Left
  wt_shot parked
  wt_pixels bat parked 55 || stop "the bat did not reach the left edge"
}

# wt_lose_ball N: with the bat parked, launches the waiting ball (the Nth) and waits until it is
# lost: the lives line changes and a fresh ball waits at (380, 400). Leaves the frame after the
# loss as the screenshot "after". A ball falls from y = 400 past y = 600 in 29 frames, about half
# a second.
wt_lose_ball() {
  wt_shot before
  wt_pixels ball-waiting before >/dev/null || stop "ball $1 is not waiting at (380, 400)"
  wt_key Return
  desktop_wait_until 30 eval 'wt_shot after && wt_pixels lives-changed before after >/dev/null' ||
    stop "ball $1 was launched but the lives line did not change"
  wt_pixels ball-waiting after || stop "no fresh ball waiting at (380, 400) after ball $1 was lost"
  wt_log "ball $1 lost; a fresh ball waits"
}

# Whether the game shows no new frame: a 100 x 100 piece of the background (where the turning
# checkerboard changes every frame the game presents) read from the window three times, 150 ms
# apart, the same each time. Read with XGetImage, in milliseconds, where a screenshot takes longer.
wt_frame_held() {
  python3 - "$WT_WINDOW" <<'PY'
import ctypes, sys, time

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]

xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XGetImage.restype = ctypes.POINTER(XImage)
xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
display = xlib.XOpenDisplay(None)
if not display:
    sys.exit(1)
grabs = []
for i in range(3):
    image = xlib.XGetImage(display, int(sys.argv[1]), 500, 300, 100, 100, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        sys.exit(1)
    grabs.append(ctypes.string_at(image.contents.data, image.contents.bytes_per_line * 100))
    xlib.XDestroyImage(image)
    time.sleep(0.15)
sys.exit(0 if grabs[0] == grabs[1] == grabs[2] else 1)
PY
}

# The swap-holding shim (tests/slow_first_swap.c) as WT_SHIM, and where it tells whether it holds a
# swap, WT_HOLD_LOG, read by wt_hold_state ("holding", "released" or nothing yet).
wt_use_swap_hold() {
  WT_SHIM="$WT_BUILD/orvanta-slow-first-swap.so"
  WT_HOLD_LOG="$WT_TMP/swap-hold"
  [[ -f "$WT_SHIM" ]] || stop "no swap-holding shim at $WT_SHIM"
}
wt_hold_state() { cat "$WT_HOLD_LOG" 2>/dev/null || true; }

# The first frame with no key pressed, as the replay tool draws it offscreen, in
# $WT_TMP/reference.png and (no alpha) reference.ppm, to hold a window's picture against.
wt_reference_first_frame() {
  local replay="$WT_BUILD/orvanta-replay"
  [[ -x "$replay" ]] || stop "no replay tool at $replay"
  EGL_PLATFORM=surfaceless "$replay" --frames 1 --png "1:$WT_TMP/reference.png" </dev/null >/dev/null 2>"$WT_TMP/replay.err" ||
    stop "the replay tool drew no first frame: $(head -c 300 "$WT_TMP/replay.err")"
  convert "$WT_TMP/reference.png" -alpha off "$WT_TMP/reference.ppm" || stop "convert could not read the replay's frame"
}

# wt_start_held CASE [GAME ARGUMENTS...]: starts the game with its fourth swap held (after
# wt_use_swap_hold): two swaps show the window black, the third the first frame, which then stays on
# the screen to be looked at. Returns once the hold has begun.
wt_start_held() {
  local name=$1
  shift
  rm -f "$WT_HOLD_LOG"
  LD_PRELOAD="$WT_SHIM" ORVANTA_SWAP_HOLD_LOG="$WT_HOLD_LOG" ORVANTA_SWAP_HOLD_AT=4 ORVANTA_SWAP_HOLD_SECONDS=60 \
    wt_start_game "$@"
  wt_wait_window
  desktop_wait_until 60 eval '[[ "$(wt_hold_state)" == holding ]]' ||
    stop "$name: the game's fourth swap never came (hold state '$(wt_hold_state)')"
}

# wt_release_hold CASE: the screenshots were taken before the held swap went through; then lets it go.
wt_release_hold() {
  [[ "$(wt_hold_state)" == holding ]] || stop "$1: the second frame's swap went through before the screenshot"
  echo released >"$WT_HOLD_LOG"
}
