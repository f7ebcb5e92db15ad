#!/usr/bin/env bash
# Without a usable display the game writes one line to stderr, its name first, and ends with status
# 255 (-1) within 5 s: no display named, a display nobody serves, a Wayland display nobody serves,
# Wayland forced with no compositor at all, an X server without OpenGL (GLX), and one that refuses
# the indirect GLX asked for.
# Usage: test_no_display.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wt_need timeout

expect_one_line_and_255() {  # $1: the case; the rest: env arguments
  local what=$1
  shift
  local status=0 start
  start=$(desktop_now_ms)
  timeout -k 5 60 env "$@" "$WT_GAME" >"$WT_TMP/out" 2>"$WT_TMP/err" </dev/null || status=$?
  local lines took=$(($(desktop_now_ms) - start))
  lines=$(wc -l <"$WT_TMP/err")
  wt_log "$what: status $status after $took ms, stderr: $(head -c 300 "$WT_TMP/err")"
  ((status != 124 && status != 137)) || stop "$what: the game hung"
  ((took < 5000)) || stop "$what: took $took ms"
  ((status == 255)) || stop "$what: exit status $status, expected 255"
  ((lines == 1)) || stop "$what: $lines lines on stderr, expected one"
  grep -q '^orvanta: cannot [a-z]' "$WT_TMP/err" || stop "$what: the line does not name the game and what failed"
  [[ ! -s "$WT_TMP/out" ]] || stop "$what: the game wrote to stdout"
}

# A display number that no server holds: no lock file and no socket.
dead=""
for n in $(seq 150 250); do
  if [[ ! -e "/tmp/.X$n-lock" && ! -e "/tmp/.X11-unix/X$n" ]]; then
    dead=$n
    break
  fi
done
[[ -n "$dead" ]] || stop "found no free display number"

expect_one_line_and_255 "no DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY
expect_one_line_and_255 "DISPLAY=:$dead, served by nobody" -u WAYLAND_DISPLAY "DISPLAY=:$dead"
# libwayland has a complaint of its own when there is no runtime dir to find the socket in.
mkdir -p "$WT_TMP/runtime"
chmod 700 "$WT_TMP/runtime"
expect_one_line_and_255 "a stale WAYLAND_DISPLAY, no XDG_RUNTIME_DIR" -u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-stale
expect_one_line_and_255 "a stale WAYLAND_DISPLAY, no socket" -u DISPLAY "XDG_RUNTIME_DIR=$WT_TMP/runtime" WAYLAND_DISPLAY=wayland-stale
# SDL_VIDEODRIVER=wayland tries Wayland with no WAYLAND_DISPLAY, and libwayland complains all the same.
expect_one_line_and_255 "Wayland forced, no WAYLAND_DISPLAY, no XDG_RUNTIME_DIR" -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=wayland
expect_one_line_and_255 "Wayland forced, no WAYLAND_DISPLAY, no socket" -u DISPLAY -u WAYLAND_DISPLAY "XDG_RUNTIME_DIR=$WT_TMP/runtime" SDL_VIDEODRIVER=wayland
expect_one_line_and_255 "Wayland first, then X11, neither there" -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=Wayland,x11

# An X server without the GLX extension: a window, but no OpenGL for it.
wt_start_x -extension GLX
expect_one_line_and_255 "an X server without GLX" -u WAYLAND_DISPLAY
wt_stop_desktop

# Indirect GLX asked of a server that does not offer it (Xvfb allows it only with +iglx): the
# server refuses the GL context with an X error.
wt_start_x
expect_one_line_and_255 "indirect GLX refused" -u WAYLAND_DISPLAY LIBGL_ALWAYS_INDIRECT=1
finish
