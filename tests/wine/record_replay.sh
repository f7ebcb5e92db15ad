# shellcheck shell=bash
# Windows plays by the same rules as Linux, over whole games: a recording made on Linux from the
# first minute of the corpus's long game, named alone to orvanta.exe as "Open with" does, passes
# every checkpoint, and its verdict stays in the window's title until Escape; a game recorded by `orvanta.exe --record` (real key events through xdotool, into a
# file whose name is not ASCII) passes every checkpoint in the Linux replay tool; files that cannot
# be made or read (one held open by another program, one under a name that is not ASCII, a device),
# an empty file and one with its header deleted are said in one line with the statuses of Linux, and so is an altered checkpoint, its verdict in the title. Sourced by run.sh after
# lib.sh and checks.sh; uses its $exe, $holder, $build_root, $source_dir, $WORK, focus_game and
# find_game_window. The whole long game is bench/wine_long_game.sh's.

# Frames of the long game watched here: a minute of play, with its first lost ball.
readonly RECORDING_FRAMES=3600

# Runs orvanta.exe with the arguments given and waits for it; sets game_exit. `seconds` bounds it.
run_exe() {
  local seconds=$1
  shift
  timeout "$seconds" wine "$exe" "$@" >"$WORK/exe.out" 2>"$WORK/exe.err"
  game_exit=$?
}

# watch_until_verdict SECONDS TITLE ARGUMENTS...: runs orvanta.exe with the arguments in the
# background until its window's title is TITLE (within SECONDS), and sees that the verdict waits
# for the player; returns 1 with watch_error saying what went wrong. Not for a subshell: the
# game's process is this shell's.
watch_until_verdict() {
  local seconds=$1 title=$2 i
  shift 2
  watch_error="" game_exit=""
  wine "$exe" "$@" >"$WORK/exe.out" 2>"$WORK/exe.err" &
  game_pid=$!
  window_id=$(find_game_window "$WINE_TIMEOUT") || {
    watch_error="no window within ${WINE_TIMEOUT}s: $(tr -d '\r' <"$WORK/exe.err" | head -c 300)"
    return 1
  }
  for ((i = 0; i < seconds * 10; i++)); do
    [[ "$(xdotool getwindowname "$window_id" 2>/dev/null)" == "$title" ]] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ "$(xdotool getwindowname "$window_id" 2>/dev/null)" != "$title" ]]; then
    watch_error="the title is '$(xdotool getwindowname "$window_id" 2>&1)', not '$title' ($(kill -0 "$game_pid" 2>/dev/null && echo "still running" || echo "ended"))"
    return 1
  fi
  # The verdict waits for the player.
  sleep 1
  if ! kill -0 "$game_pid" 2>/dev/null; then
    watch_error="ended by itself while its verdict showed"
    return 1
  fi
}

# watch_to_verdict SECONDS TITLE ARGUMENTS...: as watch_until_verdict, then presses Escape there;
# sets game_exit.
watch_to_verdict() {
  watch_until_verdict "$@" || return 1
  focus_game
  xdotool key Escape
  wait_game_end 15 || { watch_error="still running 15 s after Escape over the verdict"; return 1; }
}

check_watch_linux_recording() {
  local replay=$build_root/orvanta-replay rec=$WORK/minute.rec started took checkpoints
  "$replay" --frames "$RECORDING_FRAMES" --record "$rec" "$source_dir/tests/replay_corpus/long_game.txt" \
    >"$WORK/minute.frames" 2>/dev/null
  checkpoints=$(grep -c ' checkpoint ' "$rec" 2>/dev/null)
  if [[ "$checkpoints" != $((RECORDING_FRAMES / 60)) ]] || ! "$replay" "$rec" >/dev/null 2>&1; then
    fail recording.watch-linux "orvanta-replay made no checked recording of the long game ($checkpoints checkpoints)"
    return 1
  fi
  started=$SECONDS
  if ! watch_to_verdict 300 "Orvanta — watching minute.rec: played, its $checkpoints checkpoints passed" "$(winepath -w "$rec")"; then
    fail recording.watch-linux "$watch_error"
    return 1
  fi
  took=$((SECONDS - started))
  if [[ "$game_exit" != 0 || -s "$WORK/exe.err" ]]; then
    fail recording.watch-linux "status $game_exit: $(tr -d '\r' <"$WORK/exe.err" | head -c 400)"
  elif ((took < RECORDING_FRAMES / 60)); then
    fail recording.watch-linux "ended after $took s, before its $RECORDING_FRAMES frames could have run"
  else
    pass recording.watch-linux
    echo "  $RECORDING_FRAMES frames of the long game watched in $took s, $checkpoints checkpoints passed, said in the title until Escape; last: $(tail -n 1 "$WORK/minute.frames")"
  fi
}

check_record_under_wine() {
  local rec=$WORK/récord.rec replayed end_state other other_pid lines
  # Wine passes the name on as UTF-16 made from the locale's UTF-8.
  LC_ALL=C.UTF-8 WINEDEBUG=-all wine "$exe" --record "$(LC_ALL=C.UTF-8 winepath -w "$rec")" \
    >"$WORK/exe.out" 2>"$WORK/exe.err" &
  game_pid=$!
  window_id=$(find_game_window "$WINE_TIMEOUT") || {
    fail recording.record-under-wine "no window within ${WINE_TIMEOUT}s: $(head -c 300 "$WORK/exe.err")"
    return 1
  }
  focus_game
  sleep 0.5
  desktop_hold_key Right 1.2
  desktop_hold_key Left 2.5
  xdotool key Return  # the ball falls past the bat at the left edge
  sleep 1
  xmessage -geometry +40+680 "another program" >/dev/null 2>&1 &
  other_pid=$!
  other=$(xdotool search --sync --class xmessage 2>/dev/null | tail -n1)
  focus_game
  xdotool keydown Right
  sleep 0.3
  xdotool windowactivate --sync "$other" >/dev/null 2>&1
  sleep 0.3
  focus_game
  xdotool keyup Right
  kill "$other_pid" 2>/dev/null
  wait "$other_pid" 2>/dev/null
  xdotool key Return
  sleep 0.5
  xdotool key Escape
  if ! wait_game_end 30 || [[ "$game_exit" != 0 ]]; then
    fail recording.record-under-wine "the game did not end with status 0 on Escape (${game_exit:-running})"
    return 1
  fi
  replayed=$("$build_root/orvanta-replay" "$rec" 2>"$WORK/replay.err" | tail -n 1)
  end_state=$(grep ' checkpoint ' "$rec" 2>/dev/null | tail -n 1 | cut -d' ' -f3)
  lines=$(grep -cE ' (down|up|repeat|activate|deactivate)( |$)' "$rec" 2>/dev/null)
  if [[ "$(head -n 1 "$rec" 2>/dev/null)" != "recording 1 orvanta "*" windows rules 1" ]]; then
    fail recording.record-under-wine "no recording made by Windows at $rec: $(head -c 200 "$rec" 2>&1)"
  elif [[ "$(cat "$WORK/replay.err")" != "orvanta-replay: '$rec': played, its "*" checkpoints passed" ]]; then
    fail recording.record-under-wine "$(head -c 400 "$WORK/replay.err")"
  elif [[ "$replayed" != "$end_state" || "$end_state" != *'"end":"escape"}' ]]; then
    fail recording.record-under-wine "replayed to $replayed, recorded $end_state"
  elif ! grep -qE '^[0-9]+\.[1-4] deactivate$' "$rec" || ! grep -qE '^[0-9]+\.[1-4] repeat 39$' "$rec"; then
    fail recording.record-under-wine "no switch of programs or no auto-repeat in the recording"
  else
    pass recording.record-under-wine
    echo "  recorded under Wine: $lines key events, $(grep -c ' checkpoint ' "$rec") checkpoints, all passed on Linux; end $end_state"
  fi
}

# One line and the status Linux gives: 2 for a file that cannot be made or read (no window), 5 for
# the first checkpoint that differs (after check_watch_linux_recording made the minute's recording).
# Error lines show a name as the player typed it, backslashes and letters beyond ASCII as they are,
# and a file's failure in Windows' own words (Wine's English ones here): a recording another
# program holds open without sharing (hold_file.exe) is a sharing violation, not errno's "Permission
# denied"; a folder that is not there is "Path not found".
check_recording_refusals() {
  local rec=$WORK/minute.rec text held_pid
  sed '/^120 checkpoint /s/"bat":[0-9]*/"bat":7/' "$rec" >"$WORK/altered.rec"
  printf 'recording 1 orvanta 1.0.0 windows\n3 jump 39\n' >"$WORK/bad.rec"
  cp "$rec" "$WORK/held.rec"
  : >"$WORK/empty.rec"
  grep -v '^recording ' "$rec" >"$WORK/headless.rec"
  local bad held missing empty headless
  bad=$(winepath -w "$WORK/bad.rec")
  held=$(winepath -w "$WORK/held.rec")
  missing=$(LC_ALL=C.UTF-8 winepath -w "$WORK/ünï/none.rec")
  empty=$(winepath -w "$WORK/empty.rec")
  headless=$(winepath -w "$WORK/headless.rec")
  # Held from before the game starts until the rows are done.
  wine "$holder" "$held" >"$WORK/hold.out" 2>&1 &
  held_pid=$!
  local i
  for ((i = 0; i < WINE_TIMEOUT * 5; i++)); do
    grep -q held "$WORK/hold.out" 2>/dev/null && break
    sleep 0.2
  done
  # name ~ status ~ the exact line, or its start ~ and then what it holds ~ option ~ file
  local -a cases=(
    "uncreatable~2~orvanta: cannot create the recording 'Z:\\no\\such\\folder\\game.rec': Path not found~~--record~Z:\\no\\such\\folder\\game.rec"
    "bad-line~2~orvanta: '$bad': line 2: unknown event 'jump' (down, up, repeat, activate, deactivate)~~--replay~$bad"
    "locked~2~orvanta: cannot read the recording '$held': Sharing violation~~--replay~$held"
    "non-ascii-path~2~orvanta: cannot read the recording '$missing': Path not found~~--replay~$missing"
    "device~2~orvanta: cannot read the recording 'NUL': a FIFO or a device, not a file to read~~--replay~NUL"
    "empty~2~orvanta: '$empty' is not a recording of this game~ (it is empty)~--replay~$empty"
    "no-header~5~orvanta: '$headless': line ~: a checkpoint, but no recording's header first: this is no checked recording~--replay~$headless"
  )
  local row name want_status want_line want_part option file
  for row in "${cases[@]}"; do
    IFS="~" read -r name want_status want_line want_part option file <<<"$row"
    LC_ALL=C.UTF-8 run_exe 120 "$option" "$file"
    text=$(tr -d '\r' <"$WORK/exe.err")
    if [[ "$game_exit" == "$want_status" && "$text" != *$'\n'* ]] &&
      { [[ -z "$want_part" && "$text" == "$want_line" ]] ||
        [[ -n "$want_part" && "$text" == "$want_line"* && "$text" == *"$want_part"* ]]; }; then
      pass "recording.refused.$name"
      echo "  $text"
    else
      fail "recording.refused.$name" "status $game_exit, stderr: $(head -c 300 <<<"$text")"
    fi
  done
  kill "$held_pid" 2>/dev/null
  wait "$held_pid" 2>/dev/null
  # The altered checkpoint: its line at once, its verdict in the title until Escape, then status 5.
  if ! watch_to_verdict 60 "Orvanta — watching altered.rec: frame 120 does not match the recording" --replay "$(winepath -w "$WORK/altered.rec")"; then
    fail recording.refused.altered "$watch_error"
    return 1
  fi
  text=$(tr -d '\r' <"$WORK/exe.err")
  if [[ "$game_exit" == 5 && "$text" != *$'\n'* && "$text" == 'orvanta: frame 120 differs from the recording: recorded {"frame":120,'*', played {"frame":120,'* ]]; then
    pass recording.refused.altered
    echo "  $text"
  else
    fail recording.refused.altered "status $game_exit, stderr: $(head -c 300 <<<"$text")"
  fi
}
