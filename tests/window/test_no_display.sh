#!/usr/bin/env bash
# Without a usable display the game writes one line to stderr and ends with status 255 (-1),
# promptly: no display named, a display nobody serves, and an X server without OpenGL (GLX).
# Usage: test_no_display.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wt_need timeout

expect_one_line_and_255() {  # $1: the case; the rest: env arguments
  local what=$1
  shift
  local status=0
  timeout -k 5 60 env "$@" "$WT_GAME" >"$WT_TMP/out" 2>"$WT_TMP/err" </dev/null || status=$?
  local lines
  lines=$(wc -l <"$WT_TMP/err")
  wt_log "$what: status $status, stderr: $(head -c 300 "$WT_TMP/err")"
  ((status != 124 && status != 137)) || wt_fail "$what: the game hung"
  ((status == 255)) || wt_fail "$what: exit status $status, expected 255"
  ((lines == 1)) || wt_fail "$what: $lines lines on stderr, expected one"
  grep -q '^cannot [a-z]' "$WT_TMP/err" || wt_fail "$what: the line does not say what failed"
  [[ ! -s "$WT_TMP/out" ]] || wt_fail "$what: the game wrote to stdout"
}

# A display number that no server holds: no lock file and no socket.
dead=""
for n in $(seq 150 250); do
  if [[ ! -e "/tmp/.X$n-lock" && ! -e "/tmp/.X11-unix/X$n" ]]; then
    dead=$n
    break
  fi
done
[[ -n "$dead" ]] || wt_fail "found no free display number"

expect_one_line_and_255 "no DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY
expect_one_line_and_255 "DISPLAY=:$dead, served by nobody" -u WAYLAND_DISPLAY "DISPLAY=:$dead"

# An X server without the GLX extension: a window, but no OpenGL for it.
fdfile="$WT_TMP/displayfd"
: >"$fdfile"
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -extension GLX 9>"$fdfile" >"$WT_TMP/xvfb.log" 2>&1 &
WT_XVFB_PID=$!
wt_wait_until 30 grep -q '^[0-9][0-9]*$' "$fdfile" || wt_fail "Xvfb did not start: $(tail -3 "$WT_TMP/xvfb.log")"
expect_one_line_and_255 "an X server without GLX" -u WAYLAND_DISPLAY "DISPLAY=:$(head -1 "$fdfile")"
wt_log "PASS"
