#!/usr/bin/env bash
# A Wayland compositor without a seat (weston's headless backend: no keyboard, no pointer), which
# SDL 2.26 takes for a usable one and then crashes on: the game leaves Wayland out. With no X
# display either it ends within 5 s in one line naming the compositor's want and status 255; with
# SDL_VIDEODRIVER=wayland the same.
# Usage: test_no_seat.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wt_need weston timeout

wl_user
chmod 711 "$WT_TMP"
WL_DIR=$(mktemp -d "$WT_TMP/weston.XXXXXX")
mkdir -m 700 "$WL_DIR/run"
((EUID != 0)) || chown -R "$WL_USER" "$WL_DIR"
wl_user_command weston --backend=headless-backend.so --socket=wayland-noseat --no-config
"${WL_COMMAND[@]}" >"$WL_DIR/weston.log" 2>&1 &
WT_EXTRA_PIDS+=($!)
desktop_wait_until 30 test -S "$WL_DIR/run/wayland-noseat" || stop "weston did not start: $(tail -n 3 "$WL_DIR/weston.log")"
WL_DISPLAY=wayland-noseat

# expect CASE EXTRA_ENV...: one line naming the missing seat, status 255, within 5 s.
expect() {
  local what=$1 status=0 start took
  shift
  start=$(desktop_now_ms)
  wl_as_user "$@" timeout -k 5 30 "$(wl_reachable "$WT_BUILD/orvanta")" >"$WT_TMP/out" 2>"$WT_TMP/err" </dev/null || status=$?
  took=$(($(desktop_now_ms) - start))
  wt_log "$what: status $status after $took ms, stderr: $(head -c 300 "$WT_TMP/err")"
  ((status == 255)) || stop "$what: exit status $status, expected 255 (139 is SDL's crash)"
  ((took < 5000)) || stop "$what: took $took ms"
  [[ "$(wc -l <"$WT_TMP/err")" == 1 ]] && grep -q '^orvanta: cannot open the window, .*the Wayland compositor will not do: it has no seat' "$WT_TMP/err" ||
    stop "$what: stderr is not one line naming the compositor's missing seat"
}

expect "Wayland, then X11 that is not there"
expect "Wayland forced" SDL_VIDEODRIVER=wayland
finish
