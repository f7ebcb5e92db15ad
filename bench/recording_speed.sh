#!/usr/bin/env bash
# The replay tool's speed on a long recording against the same game as a plain script: what
# checking the checkpoints (one every 60 frames) and writing a recording (--record) cost. The game
# is 2 000 000 frames of the first wall with the ball waiting, ended by Escape, so every frame is as
# heavy as the next; the frame lines go to /dev/null. Best of three runs each, CPU time.
# Usage: bench/recording_speed.sh BUILD_DIR   (exit status 0; 2 a bad setup)
set -euo pipefail
replay=${1:?usage: recording_speed.sh BUILD_DIR}/orvanta-replay
[[ -x "$replay" ]] || { echo "no $replay" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-recording-speed.XXXXXX")
trap 'rm -rf "$work"' EXIT
readonly FRAMES=2000000

echo "$FRAMES.4 down 27" >"$work/script"
"$replay" --record "$work/recording" "$work/script" >/dev/null

# best_cpu ARGS...: the least CPU time (user + system, s) of three runs.
best_cpu() {
  local run best=""
  for run in 1 2 3; do
    t=$(/usr/bin/time -f '%U %S' "$replay" "$@" 2>&1 >/dev/null | awk '{ print $1 + $2 }')
    best=$(awk -v a="$t" -v b="${best:-$t}" 'BEGIN { print (a < b ? a : b) }')
  done
  echo "$best"
}
plain=$(best_cpu "$work/script")
checked=$(best_cpu "$work/recording")
recorded=$(best_cpu --record "$work/again" "$work/script")
echo "recording: $(grep -c ' checkpoint ' "$work/recording") checkpoints, $(($(stat -c %s "$work/recording") / 1024)) kB"
for row in "plain script:$plain" "recording, checked:$checked" "script, --record:$recorded"; do
  awk -v name="${row%%:*}" -v s="${row##*:}" -v f="$FRAMES" -v base="$plain" \
    'BEGIN { printf "%-20s %6.2f s CPU, %7.0f frames a second (%+.1f %%)\n", name, s, f / s, (s / base - 1) * 100 }'
done
