# Shared helpers of the window tests: a private Xvfb with openbox, the game started in it, its
# window found, keys sent, screenshots taken, and everything torn down on the way out.
# Sourced by tests/window/test_*.sh after `set -euo pipefail`; $1 is the build dir, $2 the source dir.
# Every wait has a deadline; none of these helpers can hang.

export LC_ALL=C  # EPOCHREALTIME with a decimal point, plain tool output
unset WAYLAND_DISPLAY  # SDL must talk to our X server, not to a compositor of the caller's

WT_BUILD=$(cd "${1:?build dir}" && pwd)
WT_SOURCE=$(cd "${2:?source dir}" && pwd)
WT_GAME="$WT_BUILD/orvanta"
WT_TMP=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-window.XXXXXX")
WT_NAME=$(basename "$0" .sh)
WT_XVFB_PID=""
WT_WM_PID=""
WT_GAME_PID=""    # the game itself
WT_RUNNER_PID=""  # the subshell that waits for it and writes its status
WT_EXTRA_PIDS=()

wt_cleanup() {
  local pid
  for pid in "$WT_GAME_PID" "${WT_EXTRA_PIDS[@]}" "$WT_RUNNER_PID" "$WT_WM_PID" "$WT_XVFB_PID"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
  # Give them a moment to go, then make sure.
  local end=$(($(wt_now_ms) + 3000))
  for pid in "$WT_GAME_PID" "${WT_EXTRA_PIDS[@]}" "$WT_RUNNER_PID" "$WT_WM_PID" "$WT_XVFB_PID"; do
    [[ -z "$pid" ]] && continue
    while kill -0 "$pid" 2>/dev/null && (($(wt_now_ms) < end)); do sleep 0.05; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$WT_TMP"
}
trap wt_cleanup EXIT
trap 'exit 130' INT TERM HUP

wt_now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }

wt_log() { echo "[$WT_NAME] $*"; }

wt_fail() {
  echo "[$WT_NAME] FAIL: $*" >&2
  if [[ -s "$WT_TMP/game.err" ]]; then
    echo "[$WT_NAME] the game's stderr:" >&2
    sed 's/^/    /' "$WT_TMP/game.err" >&2
  fi
  exit 1
}

wt_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || wt_fail "missing tool: $tool (./test installs it)"
  done
}

# wt_wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails on the deadline.
wt_wait_until() {
  local limit_ms=$(($1 * 1000))
  shift
  local end=$(($(wt_now_ms) + limit_ms))
  until "$@"; do
    (($(wt_now_ms) < end)) || return 1
    sleep 0.05
  done
}

# A private X server on a free display number, with a 24-bit screen large enough for the window
# and its frame at (32, 32). Arguments go to Xvfb as further options.
wt_start_x() {
  wt_need Xvfb xdpyinfo xdotool
  local fdfile="$WT_TMP/displayfd"
  : >"$fdfile"
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" 9>"$fdfile" >"$WT_TMP/xvfb.log" 2>&1 &
  WT_XVFB_PID=$!
  wt_wait_until 30 grep -q '^[0-9][0-9]*$' "$fdfile" || wt_fail "Xvfb did not start: $(tail -3 "$WT_TMP/xvfb.log")"
  export DISPLAY=":$(head -1 "$fdfile")"
  wt_wait_until 30 xdpyinfo >/dev/null 2>&1 || wt_fail "Xvfb on $DISPLAY does not answer"
  # The first key sent through XTEST switches the core keyboard over to XTEST's own device, and
  # the server tells every client that the keyboard map changed. openbox then lets go of all its
  # key grabs and takes them again, and a key that reaches the server in between (the F4 of an
  # Alt+F4) goes past openbox to the focused window. One key sent now, before anyone listens,
  # makes that switch; the device stays the same for every key after it.
  xdotool key --delay 0 shift || wt_fail "xdotool cannot send keys to $DISPLAY"
}

# openbox with its stock configuration (Alt+F4 closes, new windows take the focus); a private
# config home keeps the caller's own openbox settings out. openbox names itself on the root window
# (_NET_SUPPORTING_WM_CHECK) as soon as it owns the screen, but reads its configuration and theme,
# and takes in the windows already there, only after that: on a busy machine that is seconds, and
# a window mapped in between was seen to stay unmapped for good, its map request lost. So the wait
# is for the command openbox runs (--startup) once it is about to handle events.
wt_start_wm() {
  wt_need openbox xprop
  mkdir -p "$WT_TMP/config"
  XDG_CONFIG_HOME="$WT_TMP/config" openbox --sm-disable --startup "touch '$WT_TMP/wm.ready'" \
    >"$WT_TMP/openbox.log" 2>&1 &
  WT_WM_PID=$!
  wt_wait_until 60 test -e "$WT_TMP/wm.ready" ||
    wt_fail "openbox was not ready after 60 s ($(kill -0 "$WT_WM_PID" 2>/dev/null && echo running || echo ended)): $(tail -3 "$WT_TMP/openbox.log")"
}

# wt_start_desktop [XVFB_OPTIONS...]
wt_start_desktop() {
  wt_start_x "$@"
  wt_start_wm
}

# Ends the window manager and the X server (after the game has ended), so a test can start another
# desktop of another size.
wt_stop_desktop() {
  local pid
  for pid in "$WT_WM_PID" "$WT_XVFB_PID"; do
    [[ -n "$pid" ]] || continue
    kill "$pid" 2>/dev/null || true
    wt_wait_until 10 eval "! kill -0 $pid 2>/dev/null" || kill -9 "$pid" 2>/dev/null || true
  done
  WT_WM_PID=""
  WT_XVFB_PID=""
  rm -f "$WT_TMP/wm.ready"
}

# wt_start_game [ARGUMENTS...]: starts the game in the background with those arguments; its exit
# status and the moment it ended (ms) land in $WT_TMP/status once it has ended.
wt_start_game() {
  [[ -x "$WT_GAME" ]] || wt_fail "no game binary at $WT_GAME"
  rm -f "$WT_TMP/status" "$WT_TMP/game.pid"
  (
    "$WT_GAME" "$@" >"$WT_TMP/game.out" 2>"$WT_TMP/game.err" &
    echo $! >"$WT_TMP/game.pid"
    set +e
    wait $!
    status=$?
    echo "$status $(wt_now_ms)" >"$WT_TMP/status.part"
    mv "$WT_TMP/status.part" "$WT_TMP/status"
  ) &
  WT_RUNNER_PID=$!
  wt_wait_until 10 test -s "$WT_TMP/game.pid" || wt_fail "the game did not start"
  WT_GAME_PID=$(cat "$WT_TMP/game.pid")
}

wt_game_ended() { [[ -s "$WT_TMP/status" ]]; }
wt_game_status() { cut -d' ' -f1 "$WT_TMP/status"; }
wt_game_end_ms() { cut -d' ' -f2 "$WT_TMP/status"; }

# wt_wait_game_end SECONDS: waits for the game to end; fails on the deadline.
wt_wait_game_end() {
  wt_wait_until "$1" wt_game_ended || wt_fail "the game was still running after $1 s"
}

# Every named window on the screen, one a line: id, name and map state; for failure messages.
wt_window_list() {
  local id
  for id in $(xdotool search --name . 2>/dev/null); do
    printf '    %s "%s" %s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)" \
      "$(xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *Map State: *//p')"
  done
}

wt_find_window() {
  # The game's own caption, or the one that names a recording watched.
  WT_WINDOW=$(xdotool search --onlyvisible --name '^Orvanta( .* watching .*)?$' 2>/dev/null | head -1)
  [[ -n "$WT_WINDOW" ]]
}

# Waits for the game's window to be mapped and sets WT_WINDOW to its id.
wt_wait_window() {
  wt_need xdotool xwininfo
  local end=$(($(wt_now_ms) + 60000))
  until wt_find_window; do
    wt_game_ended && wt_fail "the game ended with status $(wt_game_status) before its window showed"
    (($(wt_now_ms) < end)) || wt_fail "no window titled Orvanta shown after 60 s; the named windows:
$(wt_window_list)"
    sleep 0.1
  done
}

# wt_window_field FIELD: one line of xwininfo about the game's window, e.g. "Width".
wt_window_field() {
  { xwininfo -id "$WT_WINDOW" 2>/dev/null || true; } | sed -n "s/^ *$1: *//p" | head -1
}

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
  wt_wait_until 20 wt_has_focus "$1" ||
    wt_fail "$2 did not get the keyboard focus within 20 s: the server's focus is on $(xdotool getwindowfocus 2>&1), openbox's active window is $(xdotool getactivewindow 2>&1); the named windows:
$(wt_window_list)"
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
  wt_wait_until 30 wt_find_other "$name" ||
    wt_fail "the window of xmessage $name did not show within 30 s; xmessage $(kill -0 "$WT_OTHER_PID" 2>/dev/null && echo "still runs" || echo "has ended"), its stderr: $(head -c 300 "$WT_TMP/$name.err"); the named windows:
$(wt_window_list)"
}

wt_find_other() {
  WT_OTHER=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
  [[ -n "$WT_OTHER" ]]
}

# wt_shot NAME: screenshot of the whole screen as $WT_TMP/NAME.png, and the game's client area
# (800 x 600 from its absolute position) as $WT_TMP/NAME.ppm for the pixel checks.
wt_shot() {
  wt_need import convert
  local x y
  wt_game_ended && wt_fail "the game ended with status $(wt_game_status) before screenshot $1"
  x=$(wt_window_field 'Absolute upper-left X')
  y=$(wt_window_field 'Absolute upper-left Y')
  [[ -n "$x" && -n "$y" ]] || wt_fail "the game's window is gone (screenshot $1)"
  import -window root "$WT_TMP/$1.png" 2>/dev/null || wt_fail "import could not take a screenshot"
  convert "$WT_TMP/$1.png" -crop "800x600+$x+$y" +repage "$WT_TMP/$1.ppm" || wt_fail "convert could not crop the screenshot"
}

# wt_keep NAME: copies a screenshot into the build dir, where it outlives the test.
wt_keep() {
  cp "$WT_TMP/$1.png" "$WT_BUILD/$WT_NAME-$1.png"
  wt_log "screenshot: $WT_BUILD/$WT_NAME-$1.png"
}

# wt_pixels CHECK ARGS...: runs tests/window/pixels.py on screenshots (ppm names without suffix).
wt_pixels() {
  local check=$1
  shift
  local args=() a
  for a in "$@"; do
    if [[ -f "$WT_TMP/$a.ppm" ]]; then args+=("$WT_TMP/$a.ppm"); else args+=("$a"); fi
  done
  python3 "$WT_SOURCE/tests/window/pixels.py" "$check" "${args[@]}"
}

# Waits until the game shows a frame: the panel's text is on screen.
wt_wait_first_frame() {
  local end=$(($(wt_now_ms) + 60000))
  until wt_shot first && wt_pixels has-panel-text first >/dev/null; do
    wt_game_ended && wt_fail "the game ended with status $(wt_game_status) before its first frame"
    (($(wt_now_ms) < end)) || wt_fail "no frame with the status panel after 60 s"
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
  wt_pixels bat parked 55 || wt_fail "the bat did not reach the left edge"
}

# wt_lose_ball N: with the bat parked, launches the waiting ball (the Nth) and waits until it is
# lost: the lives line changes and a fresh ball waits at (380, 400). Leaves the frame after the
# loss as the screenshot "after". A ball falls from y = 400 past y = 600 in 29 frames, about half
# a second.
wt_lose_ball() {
  wt_shot before
  wt_pixels ball-waiting before >/dev/null || wt_fail "ball $1 is not waiting at (380, 400)"
  wt_key Return
  wt_wait_until 30 eval 'wt_shot after && wt_pixels lives-changed before after >/dev/null' ||
    wt_fail "ball $1 was launched but the lives line did not change"
  wt_pixels ball-waiting after || wt_fail "no fresh ball waiting at (380, 400) after ball $1 was lost"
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
