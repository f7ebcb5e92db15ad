# shellcheck shell=bash
# The X desktop of the window, Wine and release checks: a private Xvfb on a display number it picks
# itself, openbox on it, ready once openbox says so, the game's window found by its caption, and
# the screen cropped to a rectangle of it, a key held for a while. Sourced by tests/window/lib.sh (and through it by
# tests/release/play_unpacked.sh and the window benchmarks) and by tests/wine/lib.sh.
# A helper that fails returns 1 with the reason in DESKTOP_ERROR; every wait has a deadline.
# Whoever sources this calls desktop_cleanup on the way out.

DESKTOP_DIR=""     # scratch folder of the servers' logs and markers, made on first use
DESKTOP_ERROR=""   # why the last helper that returned 1 failed
DESKTOP_WINDOW=""  # the window desktop_find_window found
# What was started, oldest first, one "KIND PID DISPLAY" each (KIND xvfb or wm).
DESKTOP_PROCESSES=()

desktop_now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }

# desktop_wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; 1 on the deadline.
desktop_wait_until() {
  local end=$(($(desktop_now_ms) + $1 * 1000))
  shift
  until "$@"; do
    (($(desktop_now_ms) < end)) || return 1
    sleep 0.05
  done
}

# desktop_hold_key KEY SECONDS: holds KEY (xdotool's name for it) down for that long, then lets it go.
desktop_hold_key() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

desktop_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { DESKTOP_ERROR="missing tool: $tool (./test installs it)"; return 1; }
  done
}

# How many processes were started so far: a mark for desktop_stop_since.
desktop_mark() { echo "${#DESKTOP_PROCESSES[@]}"; }

# desktop_pid KIND: the newest running server of that kind (xvfb or wm), empty when none.
desktop_pid() {
  local i kind pid display
  for ((i = ${#DESKTOP_PROCESSES[@]} - 1; i >= 0; i--)); do
    read -r kind pid display <<<"${DESKTOP_PROCESSES[i]}"
    [[ "$kind" == "$1" ]] && { echo "$pid"; return 0; }
  done
  return 0
}

# desktop_start_x [XVFB_OPTIONS...]: a private X server with a 24-bit screen of 1024 x 768, room
# for the window and its frame at (32, 32); the options go to Xvfb after that one (another
# -screen 0, +extension GLX or -extension GLX). Exports DISPLAY.
desktop_start_x() {
  desktop_need Xvfb xdpyinfo xdotool || return 1
  [[ -n "$DESKTOP_DIR" ]] || DESKTOP_DIR=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-desktop.XXXXXX")
  local n=${#DESKTOP_PROCESSES[@]}
  local number="$DESKTOP_DIR/display.$n" log="$DESKTOP_DIR/xvfb.$n.log"
  : >"$number"
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" 9>"$number" >"$log" 2>&1 &
  local pid=$!
  if ! desktop_wait_until 30 grep -q '^[0-9][0-9]*$' "$number"; then
    kill "$pid" 2>/dev/null || true
    DESKTOP_ERROR="Xvfb did not start: $(tail -n 3 "$log")"
    return 1
  fi
  DISPLAY=":$(head -n 1 "$number")"
  export DISPLAY
  DESKTOP_PROCESSES+=("xvfb $pid $DISPLAY")
  desktop_wait_until 30 xdpyinfo >/dev/null 2>&1 || { DESKTOP_ERROR="Xvfb on $DISPLAY does not answer"; return 1; }
  # The first key sent through XTEST switches the core keyboard over to XTEST's own device, and
  # the server tells every client that the keyboard map changed. openbox then lets go of all its
  # key grabs and takes them again, and a key that reaches the server in between (the F4 of an
  # Alt+F4) goes past openbox to the focused window. One key sent now, before anyone listens,
  # makes that switch; the device stays the same for every key after it.
  xdotool key --delay 0 shift || { DESKTOP_ERROR="xdotool cannot send keys to $DISPLAY"; return 1; }
}

# desktop_start_wm [RC_XML]: openbox on the newest X server, with its stock configuration (Alt+F4
# closes, new windows take the focus) or RC_XML; a private config home keeps the caller's own
# openbox settings out. openbox names itself on the root window (_NET_SUPPORTING_WM_CHECK) as soon
# as it owns the screen, but reads its configuration and theme, and takes in the windows already
# there, only after that: on a busy machine that is seconds, and a window mapped in between was
# seen to stay unmapped for good, its map request lost. So the wait is for the command openbox
# runs (--startup) once it is about to handle events.
desktop_start_wm() {
  desktop_need openbox || return 1
  local n=${#DESKTOP_PROCESSES[@]} config=()
  local ready="$DESKTOP_DIR/wm.$n.ready" log="$DESKTOP_DIR/openbox.$n.log"
  [[ -n "${1:-}" ]] && config=(--config-file "$1")
  mkdir -p "$DESKTOP_DIR/config"
  XDG_CONFIG_HOME="$DESKTOP_DIR/config" openbox --sm-disable "${config[@]}" --startup "touch '$ready'" \
    >"$log" 2>&1 &
  local pid=$!
  DESKTOP_PROCESSES+=("wm $pid $DISPLAY")
  desktop_wait_until 60 test -e "$ready" || {
    DESKTOP_ERROR="openbox was not ready after 60 s ($(kill -0 "$pid" 2>/dev/null && echo running || echo ended)): $(tail -n 3 "$log")"
    return 1
  }
}

# desktop_start [XVFB_OPTIONS...]: an X server and openbox on it.
desktop_start() { desktop_start_x "$@" && desktop_start_wm; }

# desktop_stop_since MARK: ends what was started since desktop_mark said MARK, newest first (the
# window manager before its X server), and points DISPLAY at the X server started before them.
desktop_stop_since() {
  local mark=$1 i kind pid display
  for ((i = ${#DESKTOP_PROCESSES[@]} - 1; i >= mark; i--)); do
    read -r kind pid display <<<"${DESKTOP_PROCESSES[i]}"
    kill "$pid" 2>/dev/null || true
    desktop_wait_until 10 eval "! kill -0 $pid 2>/dev/null" || kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    unset 'DESKTOP_PROCESSES[i]'
  done
  DESKTOP_PROCESSES=("${DESKTOP_PROCESSES[@]}")
  if ((${#DESKTOP_PROCESSES[@]} > 0)); then
    read -r kind pid display <<<"${DESKTOP_PROCESSES[-1]}"
    export DISPLAY=$display
  else
    unset DISPLAY
  fi
}

desktop_cleanup() {
  desktop_stop_since 0
  [[ -z "$DESKTOP_DIR" ]] || rm -rf "$DESKTOP_DIR"
  DESKTOP_DIR=""
}

# The game's window, shown with the caption Orvanta (or "Orvanta — watching NAME" while a recording
# plays, either with " (50 % speed)" after it at another speed), as DESKTOP_WINDOW; 1 when none shows.
desktop_find_window() {
  DESKTOP_WINDOW=$(xdotool search --onlyvisible --name '^Orvanta( .* watching .*)?( \([0-9]+ % speed\))?$' 2>/dev/null | head -n 1)
  [[ -n "$DESKTOP_WINDOW" ]]
}

# Every named window on the screen, one a line: id, name and map state; for failure messages.
desktop_window_list() {
  local id
  for id in $(xdotool search --name . 2>/dev/null); do
    printf '    %s "%s" %s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)" \
      "$(xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *Map State: *//p')"
  done
}

# desktop_window_field WINDOW FIELD: one line of xwininfo about the window, e.g. "Width".
desktop_window_field() {
  { xwininfo -id "$1" 2>/dev/null || true; } | sed -n "s/^ *$2: *//p" | head -n 1
}

# desktop_window_geometry WINDOW: "X Y WIDTH HEIGHT" of the window's inside, X and Y on the screen.
desktop_window_geometry() {
  { xwininfo -id "$1" 2>/dev/null || true; } | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# desktop_shot OUT X Y WIDTH HEIGHT [WHOLE_PNG]: the screen's rectangle WIDTH x HEIGHT at (X, Y)
# as OUT, 8 bits a channel (FILE.ppm for tests/pixels.py); the whole screen kept as WHOLE_PNG too
# when it is named.
desktop_shot() {
  local out=$1 crop="$4x$5+$2+$3" whole=${6:-}
  desktop_need import convert || return 1
  if [[ -z "$whole" ]]; then
    import -silent -window root -crop "$crop" +repage -depth 8 "$out" 2>/dev/null ||
      { DESKTOP_ERROR="import could not take a screenshot"; return 1; }
  else
    import -silent -window root "$whole" 2>/dev/null || { DESKTOP_ERROR="import could not take a screenshot"; return 1; }
    convert "$whole" -crop "$crop" +repage -depth 8 "$out" || { DESKTOP_ERROR="convert could not crop the screenshot"; return 1; }
  fi
}
