#!/usr/bin/env bash
# The replay tool's speed on a long recording against the same game as a plain script: what
# checking the checkpoints (one every 60 frames) and writing a recording (--record) cost. The game
# is 2 000 000 frames of the first wall with the ball waiting, ended by Escape, so every frame is as
# heavy as the next; the frame lines go to /dev/null. The least CPU time of five runs each.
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

# cpu ARGS...: the CPU time (user + system, s) of one run; the tool's own line (a recording's
# verdict) is not time's.
cpu() {
  /usr/bin/time -f '%U %S' -o "$work/time" "$replay" "$@" >/dev/null 2>&1
  awk '{ print $1 + $2 }' "$work/time"
}
# The three in turn, five rounds, so that a busy moment of the machine meets all three alike; the
# least time of each.
plain=99999 checked=99999 recorded=99999
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; }
for _ in 1 2 3 4 5; do
  plain=$(least "$plain" "$(cpu "$work/script")")
  checked=$(least "$checked" "$(cpu "$work/recording")")
  rm -f "$work/again"  # a recording goes to a new file only
  recorded=$(least "$recorded" "$(cpu --record "$work/again" "$work/script")")
done
echo "recording: $(grep -c ' checkpoint ' "$work/recording") checkpoints, $(($(stat -c %s "$work/recording") / 1024)) kB"
for row in "plain script:$plain" "recording, checked:$checked" "script, --record:$recorded"; do
  awk -v name="${row%%:*}" -v s="${row##*:}" -v f="$FRAMES" -v base="$plain" \
    'BEGIN { printf "%-20s %6.2f s CPU, %7.0f frames a second (%+.1f %%)\n", name, s, f / s, (s / base - 1) * 100 }'
done
