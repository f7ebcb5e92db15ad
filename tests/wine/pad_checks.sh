# shellcheck shell=bash
# A game controller under Wine, through a stand-in XInput (stand_in_xinput.c) put where the game
# looks for XInput, the prefix's system folder, for this check alone: Back on a pad ends the
# verdict screen of a watched recording, which shows no frames and only pumps the messages; and
# the empty slots are read one in a reading, never all in the same frame. Sourced by run.sh after
# record_replay.sh; uses its watch_until_verdict, wait_game_end, $exe, $build_root, $WORK.

readonly PAD_BACK=0x0020  # XINPUT_GAMEPAD_BACK

# Whether the read log has, between two reads of the connected slot 0, at most one read of an empty
# slot, and reads of all three empty slots; says what it found.
pad_reads_spread() {
  python3 - "$1" <<'PY'
import sys
slots = [int(line.split()[1]) for line in open(sys.argv[1]) if line.startswith("slot ")]
readings, current = [], []
for slot in slots:
    if slot == 0:
        readings.append(current)
        current = []
    else:
        current.append(slot)
readings.append(current)
crowded = max((len(r) for r in readings), default=0)
print(f"{slots.count(0)} readings, {len(slots) - slots.count(0)} of empty slots, at most {crowded} in one, slots {sorted(set(slots))}")
sys.exit(0 if crowded <= 1 and set(slots) == {0, 1, 2, 3} else 1)
PY
}

check_pad_ends_verdict() {
  local system32="$WINEPREFIX/drive_c/windows/system32" rec=$WORK/pad.rec found
  "$build_root/orvanta-replay" --frames 120 --record "$rec" "$source_dir/tests/replay_corpus/long_game.txt" \
    >/dev/null 2>&1
  if ! grep -q ' checkpoint ' "$rec" 2>/dev/null; then
    fail pad.back-ends-verdict "orvanta-replay made no recording to watch"
    return 1
  fi
  if ! x86_64-w64-mingw32-gcc -O1 -Wall -shared -o "$WORK/xinput1_4.dll" "$here/stand_in_xinput.c" 2>"$WORK/xinput.log"; then
    fail pad.back-ends-verdict "the stand-in XInput did not build: $(head -c 300 "$WORK/xinput.log")"
    return 1
  fi
  if ! cp "$system32/xinput1_4.dll" "$WORK/xinput1_4.dll.wine" || ! cp "$WORK/xinput1_4.dll" "$system32/xinput1_4.dll"; then
    fail pad.back-ends-verdict "cannot put the stand-in XInput into $system32"
    return 1
  fi
  echo 0 >"$WORK/pad.txt"
  : >"$WORK/pad.log"
  ORVANTA_PAD_FILE=$(winepath -w "$WORK/pad.txt") ORVANTA_PAD_LOG=$(winepath -w "$WORK/pad.log")
  export ORVANTA_PAD_FILE ORVANTA_PAD_LOG
  local overrides=$WINEDLLOVERRIDES
  export WINEDLLOVERRIDES="$overrides;xinput1_4=n"
  local title checkpoints
  checkpoints=$(grep -c ' checkpoint ' "$rec")
  title="Orvanta — watching pad.rec: played, its $checkpoints checkpoints passed"
  if watch_until_verdict 60 "$title" "$(winepath -w "$rec")"; then
    focus_game
    echo "$PAD_BACK" >"$WORK/pad.txt"
    wait_game_end 10 || watch_error="still running 10 s after Back over the verdict"
  fi
  [[ -n "$watch_error" ]] && kill "$game_pid" 2>/dev/null
  export WINEDLLOVERRIDES=$overrides
  unset ORVANTA_PAD_FILE ORVANTA_PAD_LOG
  stop_wine
  cp "$WORK/xinput1_4.dll.wine" "$system32/xinput1_4.dll"
  if [[ -n "$watch_error" ]]; then
    fail pad.back-ends-verdict "$watch_error"
  elif [[ "$game_exit" != 0 ]]; then
    fail pad.back-ends-verdict "status $game_exit after Back: $(tr -d '\r' <"$WORK/exe.err" | head -c 300)"
  else
    pass pad.back-ends-verdict
  fi
  if found=$(pad_reads_spread "$WORK/pad.log"); then
    pass pad.empty-slots-one-a-reading
    echo "  $found"
  else
    fail pad.empty-slots-one-a-reading "$found"
  fi
}
