#!/usr/bin/env bash
# A recording watched to its end keeps its last frame in the window, the verdict in the caption,
# answering and waiting until the player presses Escape; the game then ends with the verdict's
# status and the one line it wrote at once. A table: a recording that passes (named alone, as "Open
# with" gives it), one with an altered checkpoint, and one cut off inside its last line. The frame
# kept is the last the recording presents, as the replay tool draws it. The caption reaches the
# window manager as _NET_WM_NAME in UTF-8, and openbox shows it, in a UTF-8 locale as in the "C"
# locale.
# Usage: test_watch.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
REPLAY="$WT_BUILD/orvanta-replay"
[[ -x "$REPLAY" ]] || stop "no replay tool at $REPLAY"
wt_need convert

recorded="$WT_SOURCE/tests/replay_corpus/played_on_windows.rec"
passed="$WT_TMP/passed.orvanta-game"
grep -v '^#' "$recorded" >"$passed"
checkpoints=$(grep -c ' checkpoint ' "$passed")
last=$(tail -n 1 "$passed" | cut -d' ' -f1)
altered="$WT_TMP/altered.orvanta-game"
sed '/^120 checkpoint /s/"bat":[0-9]*/"bat":7/' "$passed" >"$altered"
cut="$WT_TMP/cut.orvanta-game"
through=$(grep -n '^120 checkpoint ' "$passed" | cut -d: -f1)
{ head -n "$through" "$passed"; sed -n "$((through + 1))p" "$passed" | head -c 4; } >"$cut"

# The frame the window should keep, drawn by the replay tool from the unaltered recording.
reference() {  # reference FRAME NAME
  "$REPLAY" --frames "$1" --png "$1:$WT_TMP/$2.png" "$passed" >/dev/null 2>"$WT_TMP/replay.err" || [[ $? == 4 ]] ||
    stop "orvanta-replay drew no frame $1: $(cat "$WT_TMP/replay.err")"
  convert "$WT_TMP/$2.png" -depth 8 "$WT_TMP/$2.ppm"
}

wt_start_desktop
# name | arguments | status | the caption's verdict | the frame kept | the stderr line's start (none:
# empty) | the game's LC_ALL
while IFS='|' read -r name option file status verdict frame line locale; do
  wt_log "$name"
  if [[ -n "$option" ]]; then LC_ALL=$locale wt_start_game "$option" "$file"; else LC_ALL=$locale wt_start_game "$file"; fi
  wt_wait_window
  want="Orvanta — watching $(basename "$file"): $verdict"
  wt_wait_caption $((last / 60 + 60)) "$want"
  for property in _NET_WM_NAME _NET_WM_VISIBLE_NAME; do
    shown=$(LC_ALL=C.UTF-8 xprop -id "$WT_WINDOW" "$property")
    [[ "$shown" == "$property(UTF8_STRING) = \"$want\"" ]] || stop "$name: $shown"
  done
  # The line is said at once, not at Escape.
  if [[ -n "$line" ]]; then
    [[ $(wc -l <"$WT_TMP/game.err") == 1 ]] && grep -qF -- "$line" "$WT_TMP/game.err" ||
      stop "$name: the line while the verdict shows: $(head -c 300 "$WT_TMP/game.err")"
  fi
  sleep 1
  wt_game_ended && stop "$name: the game ended by itself with status $(wt_game_status) while the verdict showed"
  wt_shot "$name"
  reference "$frame" "$name-frame"
  wt_pixels matches "$name" "$name-frame" >/dev/null ||
    { wt_keep "$name"; stop "$name: the window does not keep frame $frame: $(wt_pixels matches "$name" "$name-frame" 2>&1)"; }
  wt_focus_game
  wt_key Escape
  wt_wait_game_end 30
  [[ "$(wt_game_status)" == "$status" ]] || stop "$name: status $(wt_game_status) after Escape, not $status"
  if [[ -z "$line" ]]; then
    [[ ! -s "$WT_TMP/game.err" ]] || stop "$name: a line on stderr: $(head -c 300 "$WT_TMP/game.err")"
  else
    [[ $(wc -l <"$WT_TMP/game.err") == 1 && "$(head -n 1 "$WT_TMP/game.err")" == "$line"* ]] ||
      stop "$name: stderr after Escape: $(head -c 300 "$WT_TMP/game.err")"
  fi
  wt_log "$name: '$want' kept over frame $frame until Escape, status $status"
done <<EOF
passed||$passed|0|played, its $checkpoints checkpoints passed|$last||C.UTF-8
altered|--replay|$altered|5|frame 120 does not match the recording|120|orvanta: frame 120 differs from the recording: recorded {"frame":120,|C
cut-off|--replay|$cut|6|cut off, played to its last checkpoint at frame 120|120|orvanta: '$cut': cut off inside line $((through + 1)), after frame 120: played up to frame 120, its last checkpoint|C
EOF
finish
