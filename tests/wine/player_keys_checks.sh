# shellcheck shell=bash
# The player's keys and a slower game on Windows: A held moves the bat left, D right, Space
# launches, and at --speed 50 the recording of that game holds only the game's own keys (Left,
# Right, Enter, Escape), about 30 frames for every second played, and passes the Linux replay tool;
# with --keys j,l,k,q, J moves the bat left and Q ends the game with status 0. Sourced by run.sh
# after lib.sh and checks.sh; uses its $exe, $build_root, $WORK, focus_game, bat_span, desktop_hold_key,
# wait_game_end and find_game_window.

# Starts orvanta.exe with the arguments given and finds its window and client area; false (a
# failure noted for `check`) when none shows.
start_keys_game() {
  local check=$1
  shift
  WINEDEBUG=-all wine "$exe" "$@" >"$WORK/exe.out" 2>"$WORK/exe.err" &
  game_pid=$!
  window_id=$(find_game_window "$WINE_TIMEOUT") || {
    fail "$check" "no window within ${WINE_TIMEOUT}s: $(head -c 300 "$WORK/exe.err")"
    return 1
  }
  read -r client_x client_y _ _ <<<"$(desktop_window_geometry "$window_id")"
  focus_game
  sleep 1
}

check_letters_at_half_speed() {
  local rec=$WORK/letters.rec start_ms end_ms start left right codes frames rate
  start_ms=$(desktop_now_ms)
  start_keys_game keys.letters --speed 50 --record "$(winepath -w "$rec")" || return 1
  start=$(bat_span)
  desktop_hold_key a 1
  sleep 0.2
  left=$(bat_span)
  desktop_hold_key d 2
  sleep 0.2
  right=$(bat_span)
  xdotool key space
  sleep 1
  xdotool key Escape
  if ! wait_game_end 30 || [[ "$game_exit" != 0 ]]; then
    fail keys.letters "the game did not end with status 0 on Escape (${game_exit:-running})"
    return 1
  fi
  end_ms=$(desktop_now_ms)
  codes=$(awk '$1 ~ /^[0-9]+\.[1-4]$/ && NF == 3 {print $3}' "$rec" | sort -un | tr '\n' ' ')
  frames=$("$build_root/orvanta-replay" "$rec" 2>"$WORK/replay.err" | wc -l)
  rate=$(awk -v f="$frames" -v ms="$((end_ms - start_ms))" 'BEGIN { printf "%.1f", f * 1000 / ms }')
  if [[ "$start" == none || "$left" == none || "$right" == none ]]; then
    fail keys.letters "no bat at the bottom (start: $start, after A: $left, after D: $right)"
  elif ! ((${left%% *} < ${start%% *} && ${right%% *} > ${left%% *})); then
    fail keys.letters "A and D did not move the bat: at $start, then $left after A, $right after D"
  elif [[ "$codes" != "13 27 37 39 " ]]; then
    fail keys.letters "the recording's key codes are '$codes', not the game's own '13 27 37 39 '"
  elif [[ "$(cat "$WORK/replay.err")" != *": played, its "*" checkpoints passed" ]]; then
    fail keys.letters "orvanta-replay did not pass it: $(head -c 400 "$WORK/replay.err")"
  elif ! awk -v r="$rate" 'BEGIN { exit !(r > 15 && r <= 31) }'; then
    fail keys.letters "--speed 50 played $frames frames in $((end_ms - start_ms)) ms ($rate a second), not about 30"
  else
    pass keys.letters-at-half-speed
    echo "  A, D and Space at --speed 50: $frames frames in $((end_ms - start_ms)) ms from the start, replayed on Linux"
  fi
}

check_chosen_keys() {
  local start left
  start_keys_game keys.chosen --keys j,l,k,q || return 1
  start=$(bat_span)
  desktop_hold_key j 0.5
  sleep 0.2
  left=$(bat_span)
  xdotool key q
  if [[ "$start" == none || "$left" == none ]] || ! ((${left%% *} < ${start%% *})); then
    fail keys.chosen "with --keys j,l,k,q, J did not move the bat left: at $start, then $left"
  elif ! wait_game_end 30 || [[ "$game_exit" != 0 ]]; then
    fail keys.chosen "with --keys j,l,k,q, Q did not end the game with status 0 (${game_exit:-running})"
  else
    pass keys.chosen
  fi
}
