# Shared helpers of the Wayland tests: a headless sway (wlroots' pixman renderer, no input devices)
# with one output of a given mode and scale and Xwayland beside it, run as an unprivileged user
# (sway refuses root), the game started in it as a desktop starts it (WAYLAND_DISPLAY and DISPLAY
# both set), its window found in sway's tree, and the output grabbed with grim. Builds on the
# window tests' helpers (tests/window/lib.sh): the game's status, the held swap, the reference frame.
# Sourced by tests/wayland/test_*.sh after `set -euo pipefail`; $1 is the build dir, $2 the source dir.
# Every wait has a deadline.

source "$(dirname "${BASH_SOURCE[0]}")/../window/lib.sh"
CHECK_SUITE=wayland

WL_USER=orvanta-wayland  # whom sway and its clients run as, when the test runs as root
WL_DIR=""                # the user's scratch folder: runtime dir, config, screenshots
WL_SWAY_PID=""
WL_SOCKET=""             # sway's IPC socket
WL_DISPLAY=""            # the Wayland socket's name
WL_X_DISPLAY=""          # Xwayland's display, as sway gives it to its clients
WL_SCALE=1

# wl_as_user [NAME=VALUE...] COMMAND...: runs COMMAND as the user, in the compositor's environment
# and nothing else but the assignments given.
wl_as_user() {
  wl_user_command "$@"
  "${WL_COMMAND[@]}"
}
# The same command as an array, WL_COMMAND, for a wrapper to exec.
wl_user_command() {
  # Only what is known yet: sway takes an empty SWAYSOCK for the socket's path.
  WL_COMMAND=(env -i PATH=/usr/bin:/bin LC_ALL=C XDG_RUNTIME_DIR="$WL_DIR/run")
  [[ -z "$WL_SOCKET" ]] || WL_COMMAND+=(SWAYSOCK="$WL_SOCKET")
  [[ -z "$WL_DISPLAY" ]] || WL_COMMAND+=(WAYLAND_DISPLAY="$WL_DISPLAY")
  [[ -z "$WL_X_DISPLAY" ]] || WL_COMMAND+=(DISPLAY="$WL_X_DISPLAY")
  WL_COMMAND+=("$@")
  ((EUID != 0)) || WL_COMMAND=(setpriv --reuid "$WL_USER" --regid "$WL_USER" --clear-groups "${WL_COMMAND[@]}")
}

# The user sway runs as, made when missing: a system account with no home and no login.
wl_user() {
  ((EUID == 0)) || return 0
  id "$WL_USER" >/dev/null 2>&1 && return 0
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$WL_USER" 2>/dev/null ||
    id "$WL_USER" >/dev/null 2>&1 || stop "could not make the user $WL_USER that sway is to run as"
}

# wl_start_sway WIDTHxHEIGHT SCALE: sway with one headless output of that mode and scale, and
# Xwayland (started when its first client comes). Sets WL_DISPLAY, WL_X_DISPLAY and WL_SOCKET.
wl_start_sway() {
  wt_need sway swaymsg grim setpriv python3 convert
  wl_user
  WL_SCALE=$2
  # The user must reach its folder inside the test's own.
  chmod 711 "$WT_TMP"
  WL_DIR=$(mktemp -d "$WT_TMP/sway.XXXXXX")
  mkdir -m 700 "$WL_DIR/run"
  cat >"$WL_DIR/config" <<EOF
output HEADLESS-1 mode $1 scale $2 position 0 0
xwayland enable
default_border normal
default_floating_border normal
exec sh -c 'echo "\$DISPLAY" >"$WL_DIR/x-display.part" && mv "$WL_DIR/x-display.part" "$WL_DIR/x-display"'
EOF
  ((EUID != 0)) || chown -R "$WL_USER" "$WL_DIR"
  WL_SOCKET="" WL_DISPLAY="" WL_X_DISPLAY=""
  # setpriv and env exec sway in turn: the pid is sway's.
  wl_user_command WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
    sway -c "$WL_DIR/config"
  "${WL_COMMAND[@]}" >"$WL_DIR/sway.log" 2>&1 &
  WL_SWAY_PID=$!
  WT_EXTRA_PIDS+=("$WL_SWAY_PID")
  desktop_wait_until 30 test -s "$WL_DIR/x-display" || stop "sway did not start: $(tail -n 5 "$WL_DIR/sway.log" 2>&1)"
  WL_X_DISPLAY=$(cat "$WL_DIR/x-display")
  WL_DISPLAY=$(cd "$WL_DIR/run" && ls wayland-* | grep -v lock | head -1)
  WL_SOCKET=$(ls "$WL_DIR"/run/sway-ipc.* | head -1)
  [[ -n "$WL_DISPLAY" && -n "$WL_SOCKET" && -n "$WL_X_DISPLAY" ]] || stop "sway's sockets are not where they should be"
  wt_log "sway on $1 at scale $2: $WL_DISPLAY, Xwayland on $WL_X_DISPLAY"
}

# Ends sway (after the game), so a test can start another of another size.
wl_stop_sway() {
  [[ -n "$WL_SWAY_PID" ]] || return 0
  kill "$WL_SWAY_PID" 2>/dev/null || true
  desktop_wait_until 10 eval '! kill -0 "$WL_SWAY_PID" 2>/dev/null' || kill -9 "$WL_SWAY_PID" 2>/dev/null || true
  WL_SWAY_PID=""
}

# The game run as the user in sway's session (wt_start_game then starts this wrapper, which
# becomes the game): WAYLAND_DISPLAY and DISPLAY both set, as a desktop sets them, and what the
# test adds in WL_GAME_ENV (SDL_VIDEODRIVER=x11, the swap-holding shim).
WL_GAME_ENV=()
wl_use_game() {
  WT_GAME="$WT_TMP/orvanta-in-sway"
  wl_user_command "${WL_GAME_ENV[@]}" "$(wl_reachable "$WT_BUILD/orvanta")"
  printf '#!/usr/bin/env bash\nexec %s "$@"\n' "$(printf '%q ' "${WL_COMMAND[@]}")" >"$WT_GAME"
  chmod 755 "$WT_GAME"
}

# wl_reachable FILE: a copy of FILE in the user's folder, its path printed: the build folder may
# lie where the user cannot reach (a clone in root's home).
wl_reachable() {
  local copy
  copy="$WL_DIR/bin/$(basename "$1")"
  mkdir -p "$WL_DIR/bin"
  [[ -f "$copy" ]] || install -m 755 "$1" "$copy" || stop "could not copy $1 where $WL_USER can reach it"
  echo "$copy"
}

# wl_start_held CASE [SWAP] [GAME ARGUMENTS...]: the game started in sway with its fourth swap (or
# SWAP) held, as wt_start_held does on X: the first frame (frame SWAP - 3: two swaps show the
# window black) stays on the output to be looked at.
wl_start_held() {
  local name=$1 at=4
  shift
  [[ "${1:-}" =~ ^[0-9]+$ ]] && { at=$1; shift; }
  wt_use_swap_hold
  WT_HOLD_LOG="$WL_DIR/swap-hold"
  rm -f "$WT_HOLD_LOG"
  WL_GAME_ENV+=("LD_PRELOAD=$(wl_reachable "$WT_SHIM")" "ORVANTA_SWAP_HOLD_LOG=$WT_HOLD_LOG" "ORVANTA_SWAP_HOLD_AT=$at"
    ORVANTA_SWAP_HOLD_SECONDS=60)
  wl_use_game
  wt_start_game "$@"
  desktop_wait_until 60 eval '[[ "$(wt_hold_state)" == holding ]]' ||
    stop "$name: the game's swap $at never came (hold state '$(wt_hold_state)')"
}

# wl_tree_window APP: sway's view of the window whose app_id (native) or X11 class (Xwayland) is
# APP, as "SHELL X Y WIDTH HEIGHT" for its content in the output's logical units; 1 when there is
# none yet.
wl_tree_window() {
  wl_as_user swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from walk(c)
for n in walk(json.load(sys.stdin)):
    app = n.get("app_id") or (n.get("window_properties") or {}).get("class")
    if app == sys.argv[1] and n.get("pid"):
        r, w = n["rect"], n["window_rect"]
        print(n.get("shell"), r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], n["type"])
        sys.exit(0)
sys.exit(1)' "$1"
}

# wl_wait_window APP: waits for it; sets WL_WINDOW to wl_tree_window's line.
wl_wait_window() {
  WL_APP=$1
  desktop_wait_until 30 eval 'WL_WINDOW=$(wl_tree_window "$WL_APP")' ||
    stop "no window of $1 in sway's tree after 30 s; the game $(wt_game_ended && echo "ended with status $(wt_game_status)" || echo "still runs")"
}

# wl_shot NAME X Y WIDTH HEIGHT: the output as grim sees it, at its own scale, in
# $WT_TMP/NAME.png, and that rectangle of it (in pixels) as $WT_TMP/NAME.ppm.
wl_shot() {
  wl_as_user grim "$WL_DIR/$1.png" || stop "grim could not take a screenshot"
  cp "$WL_DIR/$1.png" "$WT_TMP/$1.png"
  convert "$WT_TMP/$1.png" -crop "$4x$5+$2+$3" +repage -alpha off -depth 8 "$WT_TMP/$1.ppm" ||
    stop "convert could not crop the screenshot $1"
}
