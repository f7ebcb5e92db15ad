#!/usr/bin/env bash
# Standard output that takes nothing: a full disk (/dev/full) and a pipe whose reader has gone. Each
# program says so in one line naming itself, with its documented status (the game 1, the replay
# tool 3), instead of a silent success or a death by SIGPIPE (status 141, no line).
# $1: the orvanta executable; $2: orvanta-replay.
set -u
game=$1
replay=$2
CHECK_SUITE=cli CHECK_NAME=unwritable-output
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf '1.3 down 13\n2 up 13\n' >"$work/script"

# run_into OUTPUT COMMAND...: runs COMMAND with standard output OUTPUT, "full" (/dev/full) or
# "closed" (a pipe whose read end was closed before the command started, as `cmd | true` can leave
# it), standard error in $work/err; sets `status`. The pipe is made by Python, which starts the
# command with SIGPIPE at its default, as a shell does.
run_into() {
  local output=$1
  shift
  if [[ $output == full ]]; then
    env -u WAYLAND_DISPLAY DISPLAY=:nowhere timeout 20 "$@" >/dev/full 2>"$work/err" </dev/null
    status=$?
  else
    status=$(python3 - "$@" 2>"$work/err" <<'PY'
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
env = dict(os.environ, DISPLAY=":nowhere")
env.pop("WAYLAND_DISPLAY", None)
done = subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=write_end, env=env, timeout=20)
print(done.returncode if done.returncode >= 0 else 128 - done.returncode)
PY
)
  fi
}

declare -A reason=([full]="No space left on device" [closed]="Broken pipe")
# command ~ status ~ the one line on stderr, less its reason
cases=(
  "$game --version~1~orvanta: cannot write to standard output: "
  "$game --help~1~orvanta: cannot write to standard output: "
  "$replay --help~3~orvanta-replay: cannot write the help to standard output: "
  "$replay --frames 5 $work/script~3~orvanta-replay: cannot write the frames to standard output: "
)
[[ -w /dev/full ]] || stop "no writable /dev/full on this system"
for output in full closed; do
  for row in "${cases[@]}"; do
    IFS="~" read -r command want_status want_err <<<"$row"
    # shellcheck disable=SC2086
    run_into "$output" $command
    what="'$(basename "${command%% *}") ${command#* }' into a $output output"
    [[ $status == "$want_status" ]] || fail "$what: status $status, expected $want_status ($(head -c 200 "$work/err"))"
    [[ "$(cat "$work/err")" == "$want_err${reason[$output]}" ]] || fail "$what: stderr '$(head -c 300 "$work/err")'"
  done
done

finish
