#!/usr/bin/env bash
# The game's command line as a user meets it: --version, --help and a bad argument, each with its
# output, its exit status and no window. The display named is one that does not exist, so a game
# that went on to open its window would end with 255 and "cannot open the window" instead.
# $1: the orvanta executable; $2: the version project() sets.
set -u
game=$1
version=$2
CHECK_SUITE=cli CHECK_NAME=command-line
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# arguments ~ status ~ first line of stdout (exact) ~ stderr (exact, one line)
cases=(
  "--version~0~orvanta $version~"
  "--help~0~Usage: orvanta [--record FILE | --replay FILE] [--scale N] [--fullscreen]~"
  "--windowed~2~~orvanta: unknown argument '--windowed' (orvanta --help shows the usage)"
  "--version extra~2~~orvanta: unexpected argument 'extra' (orvanta --help shows the usage)"
)
for row in "${cases[@]}"; do
  IFS="~" read -r args want_status want_out want_err <<<"$row"
  # shellcheck disable=SC2086
  env -u WAYLAND_DISPLAY DISPLAY=:nowhere timeout 20 "$game" $args >"$work/out" 2>"$work/err"
  status=$?
  [[ $status == "$want_status" ]] || fail "'$args': status $status, expected $want_status ($(head -c 200 "$work/err"))"
  [[ "$(head -n 1 "$work/out")" == "$want_out" ]] || fail "'$args': stdout starts '$(head -n 1 "$work/out")'"
  [[ "$(cat "$work/err")" == "$want_err" ]] || fail "'$args': stderr '$(cat "$work/err")'"
done

# An answer that cannot be written is a failure said in one line, not a silent success.
if [[ -w /dev/full ]]; then
  for args in --version --help; do
    env -u WAYLAND_DISPLAY DISPLAY=:nowhere timeout 20 "$game" "$args" >/dev/full 2>"$work/err"
    status=$?
    [[ $status == 1 ]] || fail "'$args' >/dev/full: status $status, expected 1"
    [[ "$(cat "$work/err")" == "orvanta: cannot write to standard output: No space left on device" ]] ||
      fail "'$args' >/dev/full: stderr '$(cat "$work/err")'"
  done
fi

finish
