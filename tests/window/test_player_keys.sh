#!/usr/bin/env bash
# The player's keys and a slower game, in the real window. By default A held moves the bat left, D
# right, Space launches the ball, and the recording of that game holds only the game's own keys
# (Left, Right, Enter, Escape) and passes the replay tool. With --keys j,l,k,q, J moves the bat
# left, the arrows do nothing and Q ends the game with status 0. At --speed 50 the game shows 30
# frames a second (timed at its buffer swaps), says so in its caption, and its recording passes
# the replay tool just the same; watched in the window at full speed it passes too, and the
# recording made at full speed, watched at --speed 50, takes twice its time and passes.
# Usage: test_player_keys.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
REPLAY="$WT_BUILD/orvanta-replay"
[[ -x "$REPLAY" ]] || stop "no replay tool at $REPLAY"
SWAP_TIMER="$WT_BUILD/orvanta-swap-timer.so"
[[ -f "$SWAP_TIMER" ]] || stop "no swap timer at $SWAP_TIMER"

# The codes of a recording's key events, each once, in order of the codes.
event_codes() { awk '$1 ~ /^[0-9]+\.[1-4]$/ && NF == 3 {print $3}' "$1" | sort -un | tr '\n' ' '; }

# replays REC WHAT: the replay tool passes the recording.
replays() {
  "$REPLAY" "$1" >"$WT_TMP/replayed" 2>"$WT_TMP/replay.err" ||
    stop "$2: orvanta-replay did not pass the recording (status $?): $(cat "$WT_TMP/replay.err")"
  wt_log "$2: the replay tool passed $(wc -l <"$WT_TMP/replayed") frames"
}

# --- A, D and Space by default -----------------------------------------------------------------
rec="$WT_TMP/letters.rec"
wt_open_game --record "$rec"
wt_focus_game
sleep 0.3
desktop_hold_key a 2.5
wt_bat_at a-held 55 "held A, the bat did not run to the left edge (x = 0)"
desktop_hold_key d 2.5
wt_bat_at d-held 745 "held D, the bat did not run to the right edge (x = 690)"
wt_key space
desktop_wait_until 20 eval 'wt_shot launched && wt_pixels prompt-gone launched >/dev/null' ||
  stop "Space did not launch the ball: $(wt_pixels prompt-gone launched)"
wt_escape_ends_game "A, D, Space"
codes=$(event_codes "$rec")
[[ "$codes" == "13 27 37 39 " ]] || stop "the recording's key codes are '$codes', not the game's own '13 27 37 39 '"
replays "$rec" "A, D, Space"

# --- --keys j,l,k,q ------------------------------------------------------------------------------
rec="$WT_TMP/chosen.rec"
wt_start_game --keys j,l,k,q --record "$rec"
wt_wait_window
wt_wait_first_frame
wt_focus_game
sleep 0.3
desktop_hold_key Left 1
wt_bat_at arrow-held 400 "with --keys j,l,k,q the Left arrow moved the bat"
desktop_hold_key j 2.5
wt_bat_at j-held 55 "with --keys j,l,k,q, held J did not run the bat to the left edge"
wt_key Escape
sleep 0.5
wt_game_ended && stop "with --keys j,l,k,q, Escape ended the game"
wt_key q
wt_wait_game_end 30
[[ "$(wt_game_status)" == 0 ]] || stop "with --keys j,l,k,q, Q ended the game with status $(wt_game_status)"
codes=$(event_codes "$rec")
[[ "$codes" == "27 37 " ]] || stop "the recording's key codes are '$codes', not '27 37 '"
replays "$rec" "--keys j,l,k,q"

# --- --speed 50 ------------------------------------------------------------------------------------
rec="$WT_TMP/slow.rec"
ORVANTA_SWAP_LOG="$WT_TMP/swaps" LD_PRELOAD="$SWAP_TIMER" wt_start_game --speed 50 --record "$rec"
wt_wait_window
wt_wait_first_frame
wt_wait_caption 10 "Orvanta (50 % speed)"
wt_focus_game
sleep 0.3
desktop_hold_key Right 1
wt_key Return
sleep 4
wt_escape_ends_game "--speed 50"
# Frames a second over the swaps after the first second.
fps=$(python3 - "$WT_TMP/swaps" <<'PY'
import sys
stamps = [int(line.split()[0]) / 1e6 for line in open(sys.argv[1]) if line.strip()]
timed = [t for t in stamps if t >= stamps[0] + 1000]
print(f"{(len(timed) - 1) / ((timed[-1] - timed[0]) / 1000):.2f}")
PY
)
wt_log "--speed 50: $fps frames a second"
awk -v f="$fps" 'BEGIN { exit !(f >= 29.5 && f <= 30.5) }' || stop "--speed 50 shows $fps frames a second, not 30 (+-0.5)"
replays "$rec" "--speed 50"

# --- Each recording watched at the other's speed -------------------------------------------------
# watch REC ARGS...: watches REC with ARGS in the window to its verdict; sets took (ms).
watch() {
  local rec=$1 started caption
  shift
  started=$(desktop_now_ms)
  wt_start_game --replay "$rec" "$@"
  wt_wait_window
  caption="Orvanta — watching $(basename "$rec")"
  [[ "$*" == *"--speed 50"* ]] && caption+=" (50 % speed)"
  wt_wait_caption 10 "$caption"
  wt_wait_caption 60 "$caption: played, its $(grep -c ' checkpoint ' "$rec") checkpoints passed"
  took=$(($(desktop_now_ms) - started))
  wt_focus_game
  wt_escape_ends_game "watching $(basename "$rec") $*"
}
frames=$(grep -c '^{' "$WT_TMP/replayed" || true)
watch "$WT_TMP/slow.rec"
((took < frames * 1000 / 30)) || stop "watched at full speed, $frames frames took $took ms: no faster than 30 a second"
wt_log "the recording made at 50 % watched at full speed: $frames frames in $took ms"
"$REPLAY" "$WT_TMP/chosen.rec" >"$WT_TMP/replayed"
frames=$(wc -l <"$WT_TMP/replayed")
watch "$WT_TMP/chosen.rec" --speed 50
((took >= frames * 1000 / 30)) || stop "watched at --speed 50, $frames frames took $took ms: faster than 30 a second"
wt_log "the recording made at full speed watched at 50 %: $frames frames in $took ms"
finish
