#!/usr/bin/env bash
# The game as the Debian package installs it, run from the package's files unpacked into a
# temporary root: its window opens on the window tests' desktop (tests/desktop.sh, through
# tests/window/lib.sh) with the icon compiled in, and Escape ends it with 0.
# Usage: play_unpacked.sh GAMES_DIR SOURCE_DIR   (GAMES_DIR holds the unpacked orvanta)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../window/lib.sh"

wt_open_game
convert "$WT_SOURCE/assets/icon/orvanta-64.png" -depth 8 "rgba:$WT_TMP/icon.rgba"
xprop -id "$WT_WINDOW" -f _NET_WM_ICON 32c _NET_WM_ICON >"$WT_TMP/icon.txt" 2>&1 || true
icon=$(python3 "$WT_SOURCE/tests/wine/exe_resources.py" icons "$WT_TMP/icon.txt" "64:$WT_TMP/icon.rgba")
[[ "$icon" == "64 x 64 same" ]] || stop "the window's icon is not the game's 64 px drawing: $icon"
wt_focus_game
sleep 0.3
wt_escape_ends_game
finish
