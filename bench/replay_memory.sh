#!/usr/bin/env bash
# The replay tool's resident memory for a long script and for a long run: its goal is under 40 bytes
# per event, however long the script's lines, and flat in the number of frames. Generates a script
# of 10 million events over 2.5 million frames (about 160 MB) and one of 10 million events in
# shorter lines, with no query (about 130 MB), measures peak resident memory with GNU time, and
# measures 1 and 3 million frames without events for comparison; then a script of one 1 GiB line,
# which is refused without being held. Needs about 1.5 GB in $TMPDIR.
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
# Ten events a frame in lines with no query ("7 up 39"): the memory is the events', not the text's.
awk 'BEGIN { for (f = 1; f <= 1000000; f++) for (i = 0; i < 5; i++) printf "%d down 39\n%d up 39\n", f, f }' >"$work/short"
short_kb=$(($(stat -c %s "$work/short") / 1024))

# peak_kb ARGS...: the tool's peak resident memory in kB for one run, its frame lines discarded,
# whatever its status (the long line's run is refused with 2).
peak_kb() {
  { /usr/bin/time -v "$replay" "$@" 2>&1 >/dev/null || true; } | sed -n 's/^\s*Maximum resident set size (kbytes): //p'
}
events_kb=$(peak_kb --frames 2500000 "$work/script")
frames_1m_kb=$(peak_kb --frames 1000000 </dev/null)
frames_3m_kb=$(peak_kb --frames 3000000 </dev/null)
short_events_kb=$(peak_kb --frames 1000000 "$work/short")
# One line of 1 GiB: refused by its number as soon as it is longer than any line could be.
head -c 1073741824 /dev/zero | tr '\0' '7' >"$work/long-line"
long_line_kb=$(peak_kb "$work/long-line")
rm -f "$work/long-line"
# per_event KB_WITH_EVENTS: bytes per event above the run without events.
per_event() { echo $((($1 - frames_1m_kb) * 1024 / 10000000)); }

echo "script: 10 000 000 events over 2 500 000 frames, $((script_kb / 1024)) MB"
echo "peak resident memory with it: $((events_kb / 1024)) MB ($((events_kb * 100 / script_kb)) % of the script), $(per_event "$events_kb") bytes per event"
echo "short lines: 10 000 000 events in $((short_kb / 1024)) MB; peak $((short_events_kb / 1024)) MB ($((short_events_kb * 100 / short_kb)) % of the script), $(per_event "$short_events_kb") bytes per event"
echo "one line of 1 GiB: refused with a peak of $((long_line_kb / 1024)) MB"
echo "peak resident memory without events: $((frames_1m_kb / 1024)) MB for 1 000 000 frames, $((frames_3m_kb / 1024)) MB for 3 000 000"
status=0
for kb in "$events_kb" "$short_events_kb"; do
  (($(per_event "$kb") < 40)) || { echo "goal missed: not under 40 bytes per event"; status=1; }
done
# The line is refused after a few KiB: nothing near its size is held.
((long_line_kb < 64 * 1024)) || { echo "goal missed: the long line was held"; status=1; }
# Flat: a tenth more, to allow for the allocator's and the kernel's rounding.
((frames_3m_kb <= frames_1m_kb * 11 / 10)) || { echo "goal missed: grows with the number of frames"; status=1; }
exit $status
