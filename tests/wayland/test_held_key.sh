#!/usr/bin/env bash
# Through Xwayland, a key held down in another client before the game is given the keyboard is
# only held, never pressed: Left held while a native client has the focus, the game then focused,
# the bat stays where it was for the 1.5 s that follow (the key repeating meanwhile), in each of
# five activations; Left pressed afresh after that runs the bat to the left edge. sway gives the
# keyboard to the game with Left among the keys of wl_keyboard.enter, which Xwayland applies
# after or before the X focus change, as it happens to be scheduled. The keys come from a virtual
# keyboard with the standard "us" keymap, so Left is the compositor's Left.
# Usage: test_held_key.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wt_need xdotool import foot
keyboard_tool="$WT_BUILD/orvanta-virtual-keyboard"
[[ -x "$keyboard_tool" ]] || stop "no $keyboard_tool: the build makes it where wayland-scanner and libxkbcommon are installed"
readonly kLeft=105  # evdev's KEY_LEFT
app=org.orvanta.orvanta
runs=${ORVANTA_HELD_KEY_RUNS:-5}

wl_start_sway 1024x768 1
WL_GAME_ENV=(SDL_VIDEODRIVER=x11)
wl_use_game
wt_start_game
wl_wait_window "$app"

# The keyboard, fed a command a line and answering each.
wl_user_command "$(wl_reachable "$keyboard_tool")"
coproc KEYS { "${WL_COMMAND[@]}" 2>"$WT_TMP/keyboard.err"; }
WT_EXTRA_PIDS+=("$KEYS_PID")
key() {
  echo "$1 $2" >&"${KEYS[1]}"
  local reply=""
  read -r -t 10 reply <&"${KEYS[0]}" || true
  [[ "$reply" == ok ]] || stop "the virtual keyboard did not take '$1 $2': $(head -c 300 "$WT_TMP/keyboard.err")"
}

# bat SHOT [CENTRE]: the X window's own pixels as SHOT, and the bat in them (centred at CENTRE).
bat() {
  local id
  wt_game_ended && stop "the game ended with status $(wt_game_status) before $1"
  id=$(wl_as_user xdotool search --name '^Orvanta$' 2>/dev/null | head -1)
  [[ -n "$id" ]] || stop "$1: no X window titled Orvanta on $WL_X_DISPLAY"
  wl_as_user import -window "$id" "$WL_DIR/$1.png" && cp "$WL_DIR/$1.png" "$WT_TMP/$1.png" &&
    convert "$WT_TMP/$1.png" -alpha off -depth 8 "$WT_TMP/$1.ppm" || stop "$1: could not read the X window's pixels"
  if (($# > 1)); then
    wt_pixels bat "$1" "$2" >/dev/null || { wt_keep "$1"; stop "$1: $(wt_pixels bat "$1"), expected centre $2"; }
  else
    wt_pixels bat "$1" | sed -n 's/^bat centre \([0-9.]*\),.*/\1/p'
  fi
}
focused() { wl_as_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from walk(c)
sys.exit(0 if any(n.get("focused") and (n.get("app_id") == sys.argv[1] or (n.get("window_properties") or {}).get("class") == sys.argv[1]) for n in walk(json.load(sys.stdin))) else 1)' "$1"; }

desktop_wait_until 30 eval '[[ -n "$(bat start)" ]]' || stop "no bat in the game's window after 30 s"
wl_as_user foot --app-id=orvanta-other sleep 600 >"$WT_TMP/other.log" 2>&1 &
WT_EXTRA_PIDS+=($!)
other=orvanta-other
desktop_wait_until 30 eval 'wl_as_user swaymsg -t get_tree | grep -q "\"app_id\": \"$other\""' ||
  stop "the other client, foot, did not show its window: $(head -c 300 "$WT_TMP/other.log")"
for run in $(seq 1 "$runs"); do
  centre=$(bat "before-$run")
  wl_as_user swaymsg "[app_id=\"$other\"] focus" >/dev/null || stop "sway could not focus the other client"
  desktop_wait_until 10 focused "$other" || stop "run $run: the other client did not get the focus"
  sleep 0.3
  key down "$kLeft"
  sleep 0.3
  wl_as_user swaymsg "[class=\"$app\"] focus" >/dev/null || stop "sway could not focus the game"
  desktop_wait_until 10 focused "$app" || stop "run $run: the game did not get the focus"
  # The key repeats every 40 ms after 600 ms: none of it may count.
  sleep 1.5
  bat "held-$run" "$centre"
  wt_log "run $run: Left held in the other client, the game focused: the bat still at $centre"
  key up "$kLeft"
  sleep 0.2
done
# A fresh press in the game moves the bat: the keys reach it at all.
key down "$kLeft"
sleep 2
key up "$kLeft"
bat pressed 55
wt_log "Left pressed in the game: the bat at the left edge"
kill "$WT_GAME_PID" 2>/dev/null || true
wt_wait_game_end 10
wl_stop_sway
finish
