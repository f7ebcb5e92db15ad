#!/usr/bin/env bash
# The replay tool's resident memory for a long script and for a long run: its goal is under three
# times the script's size, and flat in the number of frames. Generates a script of 10 million
# events over 2.5 million frames (about 180 MB), measures peak resident memory with GNU time, and
# measures 3 million frames without events for comparison. Needs a few hundred MB in $TMPDIR.
# Usage: bench/replay_memory.sh BUILD_DIR   (exit status 0 goals met, 1 a goal missed, 2 bad setup)
set -euo pipefail
replay=${1:?usage: replay_memory.sh BUILD_DIR}/orvanta-replay
[[ -x "$replay" ]] || { echo "no $replay" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Right pressed and released, then Left pressed and released, at the four queries of every frame.
awk 'BEGIN { for (f = 1; f <= 2500000; f++) printf "%d.1 down 39\n%d.2 up 39\n%d.3 down 37\n%d.4 up 37\n", f, f, f, f }' >"$work/script"
script_kb=$(($(stat -c %s "$work/script") / 1024))

# peak_kb ARGS...: the tool's peak resident memory in kB for one run, its frame lines discarded.
peak_kb() {
  /usr/bin/time -v "$replay" "$@" 2>&1 >/dev/null | sed -n 's/^\s*Maximum resident set size (kbytes): //p'
}
events_kb=$(peak_kb --frames 2500000 "$work/script")
frames_1m_kb=$(peak_kb --frames 1000000 </dev/null)
frames_3m_kb=$(peak_kb --frames 3000000 </dev/null)

echo "script: 10 000 000 events over 2 500 000 frames, $((script_kb / 1024)) MB"
echo "peak resident memory with it: $((events_kb / 1024)) MB ($((events_kb * 100 / script_kb)) % of the script)"
echo "peak resident memory without events: $((frames_1m_kb / 1024)) MB for 1 000 000 frames, $((frames_3m_kb / 1024)) MB for 3 000 000"
status=0
((events_kb < 3 * script_kb)) || { echo "goal missed: not under 3 x the script's size"; status=1; }
# Flat: a tenth more, to allow for the allocator's and the kernel's rounding.
((frames_3m_kb <= frames_1m_kb * 11 / 10)) || { echo "goal missed: grows with the number of frames"; status=1; }
exit $status
