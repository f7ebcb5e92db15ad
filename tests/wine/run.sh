#!/usr/bin/env bash
# The Windows build as a player meets it, under Wine, in three parts that ctest runs as the
# entries wine.build, wine.exe and wine.play (label wine):
#   build  orvanta.exe cross-built from the Windows platform's sources only, needing only
#          Windows' own DLLs, all but kernel32 and the C runtime delay-loaded, at most 340,000 bytes,
#          terminal-server aware
#   exe    what the exe carries (exe_checks.sh: version, manifest, icons, the same bytes from a
#          second build)
#   play   its window, first frames, the bat under an arrow key, ignored close requests, Escape,
#          recordings played by the same rules on both systems (record_replay.sh), the launcher's
#          show state, --version, --help and a refused argument, the fatal-error path and the
#          window at a display's scale (scale_checks.sh), full screen (full_screen_checks.sh),
#          DLLs planted beside the exe never loaded (planted_dlls.sh), the float text the same
#          as the Linux build's
# Owns only the Windows build directory and its own servers.
#
#   bash tests/wine/run.sh BUILD_ROOT SOURCE_DIR [build|exe|play]
#
# Without a part it runs all three. exe and play use the exe that build made (ctest's fixture
# runs build first). BUILD_ROOT is the Linux build; its orvanta-replay draws the reference frame.
# The Windows build goes to BUILD_ROOT-win (or $ORVANTA_WIN_BUILD), the Wine prefix inside it.
# Exit status 0 when every check passed, 1 otherwise, 2 for wrong arguments.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/lib.sh"
# shellcheck source-path=SCRIPTDIR
source "$here/exe_checks.sh"  # the exe's resources, its window icons, a second build's bytes
# shellcheck source-path=SCRIPTDIR
source "$here/record_replay.sh"  # recordings made on Linux watched on Windows, and the reverse
# shellcheck source-path=SCRIPTDIR
source "$here/scale_checks.sh"  # the window at a display's scale
# shellcheck source-path=SCRIPTDIR
source "$here/full_screen_checks.sh"  # full screen, and back to the window
# shellcheck source-path=SCRIPTDIR
source "$here/planted_dlls.sh"  # DLLs of the game's names beside the exe, never loaded
# shellcheck source-path=SCRIPTDIR
source "$here/pad_checks.sh"  # a controller's Back on the verdict screen, through a stand-in XInput
source "$here/player_keys_checks.sh"  # A, D and Space, --keys and --speed

if (($# < 2 || $# > 3)) || [[ ! "${3:-all}" =~ ^(all|build|exe|play)$ ]]; then
  echo "usage: bash tests/wine/run.sh BUILD_ROOT SOURCE_DIR [build|exe|play]" >&2
  exit 2
fi
part=${3:-all}
build_root=$(realpath -m "$1")
source_dir=$(realpath "$2")
win_build=${ORVANTA_WIN_BUILD:-$build_root-win}
exe=$win_build/orvanta.exe
probe=$win_build/probe.exe
holder=$win_build/hold_file.exe
launcher=$win_build/launch.exe
sweep=$win_build/float_sweep.exe

WORK=$(mktemp -d)
trap 'wine_cleanup; rm -rf "$WORK"' EXIT
trap 'exit 1' INT TERM

CHECK_SUITE=wine
# shellcheck source=../checks.sh
source "$here/../checks.sh"

# The wall of level 1: 7 rows of 30 pixels, 70 bricks across the full width. Until the ball is
# launched nothing strikes a brick, so every frame's wall is the first frame's.
readonly WALL_ROWS=210
readonly BAT_STEP=7
# What Windows reports for the game's window, asked from a second Windows program (probe.exe).
readonly WIN32_FRAME=$'client 32 32 800 600\ncaption 1\nsysmenu 1\nsizing 0\nminimize 0\nmaximize 0\nvisible 1\nshown normal'

# --- The build ---------------------------------------------------------------------------------

build_exe() {
  ensure_tools || return 1
  cmake -S "$source_dir" -B "$win_build" --toolchain "$source_dir/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >"$WORK/configure.log" 2>&1 || {
    tail -n 20 "$WORK/configure.log"
    return 1
  }
  cmake --build "$win_build" -j2 >"$WORK/build.log" 2>&1 || {
    grep -E 'error|undefined' "$WORK/build.log" | head -n 20
    return 1
  }
  [[ -f "$exe" ]]
}

# The Windows build compiles the Windows platform and not SDL's: its generated build files (a
# Makefile tree or build.ninja, whichever generator made them) name sources under
# app/platform/win32 and none under app/platform/sdl.
check_platform_sources() {
  local files=() sdl
  mapfile -t files < <(find "$win_build" -path "$win_build/wineprefix" -prune -o \
    \( -name build.ninja -o -name Makefile -o -name '*.make' \) -type f -print)
  sdl=$(grep -l 'app/platform/sdl/' "${files[@]}" /dev/null 2>/dev/null | head -n 3 | tr '\n' ' ')
  if ((${#files[@]} == 0)); then
    fail build.windows-platform-only "no generated build file in $win_build"
  elif ! grep -q 'app/platform/win32/' "${files[@]}"; then
    fail build.windows-platform-only "the build files name no source under app/platform/win32"
  elif [[ -n "$sdl" ]]; then
    fail build.windows-platform-only "sources under app/platform/sdl are built, named in: $sdl"
  else
    pass build.windows-platform-only
  fi
}

# A player gets one file: every DLL it imports must come with Windows. msvcrt.dll is MinGW's C
# runtime and part of every Windows since 2000; a UCRT toolchain imports the api-ms-win-crt sets
# that every Windows 10 and later has. Those and kernel32 are all the loader may find before main:
# user32, gdi32, winmm, opengl32 and imm32 are delay-loaded (GNU ld leaves the delay-import
# directory of the header empty, so objdump lists them nowhere; their names are in the exe's data),
# to be found in the system folder only once the game has said so.
check_imports() {
  local dlls others delayed=() name
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print $3}')
  others=$(grep -viE '^(kernel32|msvcrt|api-ms-win-crt-[a-z0-9-]+)\.dll$' <<<"$dlls")
  for name in user32 gdi32 winmm opengl32 imm32; do
    grep -qaiF "$name.dll" "$exe" && delayed+=("$name")
  done
  if [[ -z "$dlls" ]]; then
    fail imports "objdump found no import table in $exe"
  elif [[ -n "$others" ]]; then
    fail imports "the loader would look for these before main: $(tr '\n' ' ' <<<"$others")"
  elif ((${#delayed[@]} != 5)); then
    fail imports "the delay-loaded DLLs are not all named in the exe: only ${delayed[*]}"
  else
    pass imports
    echo "  imports: $(tr '\n' ' ' <<<"$dlls"); delay-loaded: ${delayed[*]}"
  fi
}

# The exe a player downloads: at most 340,000 bytes (libstdc++'s float to_chars alone would add
# 174 kB, its own terminate handler's demangler 47 kB).
check_exe_size() {
  local size
  size=$(stat -c %s "$exe")
  if ((size <= 340000)); then
    pass exe-size
    echo "  orvanta.exe: $size bytes"
  else
    fail exe-size "orvanta.exe is $size bytes, more than 340,000"
  fi
}

# What the exe's header says it is made for: terminal-server aware (no private Windows folder in a
# Remote Desktop session), and Windows 7 (6.1) as its subsystem's version, not MinGW's 5.2.
check_exe_header() {
  local header subsystem
  header=$(x86_64-w64-mingw32-objdump -p "$exe")
  subsystem="$(awk '/^MajorSubsystemVersion/ {print $2}' <<<"$header").$(awk '/^MinorSubsystemVersion/ {print $2}' <<<"$header")"
  if ! grep -qE '^[[:space:]]+TERMINAL_SERVICE_AWARE$' <<<"$header"; then
    fail exe-header "not terminal-server aware: $(grep -A6 '^DllCharacteristics' <<<"$header" | tr -s ' \t\n' ' ')"
  elif [[ "$subsystem" != 6.1 ]]; then
    fail exe-header "subsystem version $subsystem, not 6.1"
  else
    pass exe-header
    echo "  terminal-server aware, subsystem version $subsystem"
  fi
}

build_probe() {
  x86_64-w64-mingw32-gcc -O1 -Wall -o "$probe" "$here/probe.c" 2>"$WORK/probe.log" &&
    x86_64-w64-mingw32-gcc -O1 -Wall -municode -o "$holder" "$here/hold_file.c" 2>>"$WORK/probe.log" &&
    x86_64-w64-mingw32-gcc -O1 -Wall -municode -o "$launcher" "$here/launch.c" 2>>"$WORK/probe.log" || {
    cat "$WORK/probe.log"
    return 1
  }
}

# The Windows build writes the state line's floats by the printf search on MinGW's printf and
# strtof; float_sweep.exe compares that with libstdc++'s to_chars (the Linux build's) under Wine.
check_float_text() {
  local result
  if ! x86_64-w64-mingw32-g++ -std=c++20 -O2 -static -I"$source_dir" -o "$sweep" "$here/float_sweep.cpp" \
    "$source_dir/app/recording/float_text_search.cpp" 2>"$WORK/sweep.log"; then
    fail float-text "float_sweep.exe did not build: $(head -c 300 "$WORK/sweep.log")"
    return 1
  fi
  result=$(timeout 300 wine "$sweep" 2>/dev/null | tr -d '\r')
  if [[ "$(tail -n 1 <<<"$result")" == "floats 0 differ of "* ]]; then
    pass float-text.same-as-linux
    echo "  $(tail -n 1 <<<"$result")"
  else
    fail float-text.same-as-linux "$(head -n 6 <<<"$result" | tr '\n' ';')"
  fi
}

# An exception no catch takes (one thrown past a noexcept) ends the exe through its own terminate
# handler, which keeps libstdc++'s demangler out: one line and status -1, as a runtime error main
# catches. terminate_check.exe links that handler alone and throws so.
check_terminate() {
  local checker=$win_build/terminate_check.exe status text
  if ! x86_64-w64-mingw32-g++ -std=c++20 -O2 -Wno-terminate -static -I"$source_dir" -o "$checker" \
    "$here/terminate_check.cpp" "$source_dir/app/platform/win32/terminate_handler.cpp" 2>"$WORK/terminate.log"; then
    fail terminate.one-line "terminate_check.exe did not build: $(head -c 300 "$WORK/terminate.log")"
    return 1
  fi
  env -u DISPLAY timeout "$WINE_TIMEOUT" wine "$checker" >"$WORK/terminate.out" 2>"$WORK/terminate.err"
  status=$?
  text=$(tr -d '\r' <"$WORK/terminate.err")
  if [[ "$status" == 255 && "$text" == "orvanta: the frame could not be shown" ]]; then
    pass terminate.one-line
    echo "  $text"
  else
    fail terminate.one-line "status $status, stderr: $(head -c 300 <<<"$text")"
  fi
}

# The first call of a delay-loaded function keeps the caller's last error: last_error_check.exe,
# linked with the exe's delay-load helper and the build's delay-import libraries of gdi32 and
# user32, sets an error, makes a first call that leaves it alone, and reads it back.
check_last_error() {
  local checker=$win_build/last_error_check.exe delay=$win_build/app/platform/win32/delay text
  if ! x86_64-w64-mingw32-g++ -std=c++20 -O2 -static -I"$source_dir" -o "$checker" "$here/last_error_check.cpp" \
    "$source_dir/app/platform/win32/delay_load_helper.cpp" "$source_dir/app/platform/win32/system_library.cpp" \
    "$delay/libgdi32_delay.a" "$delay/libuser32_delay.a" 2>"$WORK/last-error.log"; then
    fail delay-load.keeps-last-error "last_error_check.exe did not build: $(head -c 300 "$WORK/last-error.log")"
    return 1
  fi
  if text=$(env -u DISPLAY timeout "$WINE_TIMEOUT" wine "$checker" 2>&1 | tr -d '\r'); then
    pass delay-load.keeps-last-error
    echo "  $text"
  else
    fail delay-load.keeps-last-error "$text"
  fi
}

make_reference() {
  local replay=$build_root/orvanta-replay
  [[ -x "$replay" ]] || {
    fail reference "no $replay to draw the Linux frame with"
    return 1
  }
  if ! "$replay" --frames 1 --png "1:$WORK/reference.png" >"$WORK/replay.log" 2>&1 ||
    ! convert "$WORK/reference.png" -alpha off -crop "800x$WALL_ROWS+0+0" +repage -depth 8 "$WORK/reference.ppm"; then
    fail reference "orvanta-replay made no frame: $(tail -n2 "$WORK/replay.log")"
    return 1
  fi
}

# --- The game under Wine ------------------------------------------------------------------------

game_pid=""
start_game() {
  # Wine's message log shows what DefWindowProc makes of Alt+Enter; its wgl log, with time
  # stamps, notes every buffer swap.
  WINEDEBUG=-all,+timestamp,+message,+wgl wine "$exe" >"$WORK/game.out" 2>"$WORK/game.err" &
  game_pid=$!
}

# Waits up to `seconds` for the game to end and sets game_exit to its status; false if it still
# runs. (Not used in $(...): only this shell, not a subshell, can wait for the game.)
game_exit=""
wait_game_end() {
  local seconds=$1 i
  for ((i = 0; i < seconds * 10; i++)); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      game_exit=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

focus_game() {
  xdotool windowactivate --sync "$window_id" >/dev/null 2>&1 || xdotool windowfocus --sync "$window_id"
}

# "FIRST LAST", the leftmost and rightmost x of the bat, from a fresh screenshot; "none" when no
# bat shows.
bat_span() {
  local span=""
  desktop_shot "$WORK/bat.ppm" "$client_x" "$client_y" 800 600 &&
    span=$(python3 "$source_dir/tests/pixels.py" bat "$WORK/bat.ppm" | sed -n 's/.*, x \([0-9]*\) to \([0-9]*\)$/\1 \2/p')
  echo "${span:-none}"
}

check_window() {
  local geometry
  window_id=$(find_game_window "$WINE_TIMEOUT") || {
    fail window "no window captioned Orvanta within ${WINE_TIMEOUT}s; stderr: $(head -c 300 "$WORK/game.err")"
    return 1
  }
  read -r client_x client_y client_w client_h <<<"$(desktop_window_geometry "$window_id")"
  # Wine gives the X window manager the client area and lets it draw the frame, so this X
  # window is exactly the Windows client area.
  if [[ "$client_w $client_h" == "800 600" ]]; then
    pass window.client-size
  else
    fail window.client-size "the window shows ${client_w}x${client_h}, not 800x600"
  fi
  echo "  X window $window_id: client area at ($client_x, $client_y)"

  # What the window manager is told: the caption, a size it may not change, and a frame that may
  # be moved and closed but neither resized, minimised nor maximised (Motif functions move 0x4 and
  # close 0x20 only). Openbox draws its own buttons whatever the functions say.
  local hints
  hints=$(xprop -id "$window_id" WM_NAME WM_NORMAL_HINTS _MOTIF_WM_HINTS)
  if ! grep -qx 'WM_NAME(STRING) = "Orvanta"' <<<"$hints"; then
    fail window.caption "$(grep WM_NAME <<<"$hints")"
  elif ! grep -q 'minimum size: 800 by 600' <<<"$hints" || ! grep -q 'maximum size: 800 by 600' <<<"$hints"; then
    fail window.fixed-size "size hints: $(grep -i size <<<"$hints" | tr -s ' \t' ' ')"
  elif ! grep -qE '^_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x[0-9a-f]+, 0x24,' <<<"$hints"; then
    fail window.frame-functions "$(grep MOTIF <<<"$hints")"
  else
    pass window.caption-and-frame
  fi

  # What Windows itself says about the window, asked from a second Windows program.
  geometry=$(timeout 30 wine "$probe" geometry 2>&1 | tr -d '\r')
  if [[ "$geometry" == "$WIN32_FRAME" ]]; then
    pass window.win32-frame
  else
    fail window.win32-frame "Windows reports: $(tr '\n' ';' <<<"$geometry")"
  fi
}

# Polls the screen until the wall shows, pixel for pixel as the Linux build draws it.
check_first_frames() {
  local name=${1:-frames.wall-matches-linux} i result="no screenshot"
  for ((i = 0; i < 40; i++)); do
    if desktop_shot "$WORK/wall.ppm" "$client_x" "$client_y" 800 "$WALL_ROWS" &&
      result=$(python3 "$source_dir/tests/pixels.py" matches "$WORK/wall.ppm" "$WORK/reference.ppm" 2>&1); then
      pass "$name"
      return 0
    fi
    sleep 0.5
  done
  fail "$name" "Windows vs Linux: $result"
}

# --- Windows as a player meets it: pacing, keys in modal loops, Alt+Enter, the launcher's state --

# The frame pacing over the last 3 s of the wgl log's swaps. A paced game never presents more than
# 60 frames a second, and whenever a frame's work fits its period it shows it 16 or 17 ms after the
# one before (Wine's time stamps are whole milliseconds: 15 to 18 here). A busy machine makes many
# frames late, and each late one shortens the next, so neither the rate nor the typical period is
# a test; a quarter of the periods on that beat is: a coarse timer would leave none there (31 ms),
# waking early would run faster than 60.
check_frame_rate() {
  local pacing rate median beat
  sleep 4
  pacing=$(python3 - "$WORK/game.err" <<'PY'
import sys
stamps = [float(line.split(":", 1)[0]) for line in open(sys.argv[1], errors="replace") if "wglSwapBuffers" in line]
timed = [t for t in stamps if stamps and t >= stamps[-1] - 3]
periods = sorted(round((b - a) * 1000) for a, b in zip(timed, timed[1:]))
if len(periods) < 10 or timed[-1] == timed[0]:
    print("0 0 0")
else:
    beat = sum(1 for p in periods if 15 <= p <= 18) / len(periods)
    print(f"{len(periods) / (timed[-1] - timed[0]):.1f} {periods[len(periods) // 2]} {round(100 * beat)}")
PY
)
  read -r rate median beat <<<"$pacing"
  if awk -v r="$rate" -v b="$beat" 'BEGIN { exit !(b >= 25 && r > 0 && r <= 61) }'; then
    pass frames.paced-sixty-a-second
  else
    fail frames.paced-sixty-a-second "frames were not paced at 60 a second"
  fi
  echo "  $rate frames a second; periods: typical $median ms, $beat % of them 15 to 18 ms"
}

check_bat() {
  local before after later
  focus_game
  before=$(bat_span)
  desktop_hold_key Right 0.4
  sleep 0.2
  after=$(bat_span)
  sleep 0.3
  later=$(bat_span)
  read -r b0 _ <<<"$before"
  read -r a0 _ <<<"$after"
  if [[ "$before" == none || "$after" == none ]]; then
    fail bat.moves-right "no bat at the bottom (before: $before, after: $after)"
  elif ((a0 > b0 && (a0 - b0) % BAT_STEP == 0)); then
    pass bat.moves-right
  else
    fail bat.moves-right "bat at x $b0 before holding Right, at x $a0 after"
  fi
  # Released, the bat stays: the key-up reached the keyboard model.
  if [[ "$later" == "$after" ]]; then
    pass bat.stops-on-release
  else
    fail bat.stops-on-release "bat went on from $after to $later after Right was released"
  fi
}

# Another program taking the keyboard releases every key: an arrow held across the switch stops
# the bat, and is not held on return until it is let go and pressed again.
check_focus_switch() {
  local other away later back again moved
  xmessage -geometry +40+680 "another program" >/dev/null 2>&1 &
  local other_pid=$!
  other=$(xdotool search --sync --class xmessage 2>/dev/null | tail -n1)
  focus_game
  # From the left edge the bat needs 99 frames to reach the right one: room for a slow switch.
  desktop_hold_key Left 1.2
  xdotool keydown Right
  xdotool windowactivate --sync "$other" >/dev/null 2>&1
  away=$(bat_span)
  sleep 0.4
  later=$(bat_span)
  focus_game
  sleep 0.3
  back=$(bat_span)
  xdotool keyup Right
  desktop_hold_key Right 0.2
  sleep 0.2
  again=$(bat_span)
  kill "$other_pid" 2>/dev/null
  wait "$other_pid" 2>/dev/null
  read -r moved _ <<<"$away"
  if [[ -z "$other" || "$away" == none ]]; then
    fail focus.releases-keys "no other window to switch to, or no bat (bat: $away)"
  elif [[ "$later" != "$away" ]] || ((moved >= 690)); then
    fail focus.releases-keys "the bat went on while another window had the focus ($away, then $later)"
  elif [[ "$back" != "$away" ]]; then
    fail focus.releases-keys "an arrow held across the switch moved the bat on return ($away, then $back)"
  elif [[ "$again" == "$back" ]]; then
    fail focus.releases-keys "the arrow did not answer again after release and a new press"
  else
    pass focus.releases-keys
  fi
}

# An arrow let go while the window menu is open: the menu's modal loop eats the key-up, yet once
# the menu is closed the bat stands still.
check_menu_releases_keys() {
  local menu after later
  focus_game
  desktop_hold_key Left 1.0
  xdotool keydown Right
  sleep 0.3
  xdotool key alt+space
  sleep 0.5
  menu=$(timeout 30 wine "$probe" menu 2>&1 | tr -d '\r')
  xdotool keyup Right
  sleep 0.3
  # Escape closes the menu, which takes the key for itself; the first one may only close its
  # popup and leave the menu mode on. Only while the menu mode is on, so the game never sees one.
  local tries closed=0
  for ((tries = 0; tries < 3; tries++)); do
    xdotool key Escape
    sleep 0.3
    if [[ "$(timeout 30 wine "$probe" menu 2>&1 | tr -d '\r')" == "menu 0" ]]; then
      closed=1
      break
    fi
  done
  sleep 0.3
  after=$(bat_span)
  sleep 0.5
  later=$(bat_span)
  read -r a0 _ <<<"$after"
  if [[ "$menu" != "menu 1" ]]; then
    fail menu.releases-keys "Alt+Space opened no window menu (probe: $menu)"
  elif ((closed == 0)); then
    fail menu.releases-keys "the window menu did not close on Escape"
  elif ! kill -0 "$game_pid" 2>/dev/null; then
    fail menu.releases-keys "the game ended: the Escape that closed the menu reached it"
  elif [[ "$after" == none ]] || ((a0 >= 600)); then
    fail menu.releases-keys "the bat is not where it can be seen to stop (bat: $after)"
  elif [[ "$after" != "$later" ]]; then
    fail menu.releases-keys "the bat ran on by itself after the menu closed ($after, then $later)"
  else
    pass menu.releases-keys
  fi
}

# Alt+Enter reaches the game as a press of Enter, and Windows does not look it up as a menu
# mnemonic (WM_MENUCHAR, answered with the error sound).
check_alt_enter() {
  local mark
  focus_game
  mark=$(wc -l <"$WORK/game.err")
  xdotool key alt+Return
  sleep 0.5
  tail -n "+$((mark + 1))" "$WORK/game.err" >"$WORK/alt-enter.log"
  if ! grep -qE 'WM_SYSKEYDOWN dispatched +wp=0000000d' "$WORK/alt-enter.log"; then
    fail keys.alt-enter-silent "Alt+Enter never reached the window"
  elif grep -q WM_MENUCHAR "$WORK/alt-enter.log"; then
    fail keys.alt-enter-silent "Alt+Enter went on to WM_MENUCHAR, the error sound's way"
  else
    pass keys.alt-enter-silent
  fi
}

# Alt+F4 and the Windows close requests leave the game running: it still answers the arrows.
check_close_ignored() {
  local before after answer
  focus_game
  xdotool key alt+F4
  answer=$(timeout 30 wine "$probe" close 2>&1 | tr -d '\r')
  sleep 1
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait_game_end 1
    fail close.ignored "the game ended after a close request (status $game_exit)"
    return 1
  fi
  if [[ "$answer" != closed ]]; then
    fail close.ignored "the window did not take WM_CLOSE / SC_CLOSE: $answer"
    return 1
  fi
  focus_game
  before=$(bat_span)
  desktop_hold_key Left 0.3
  sleep 0.2
  after=$(bat_span)
  read -r b0 _ <<<"$before"
  read -r a0 _ <<<"$after"
  if [[ "$before" != none && "$after" != none ]] && ((a0 < b0)); then
    pass close.ignored
  else
    fail close.ignored "after the close requests the bat did not answer Left ($before, then $after)"
  fi
}

check_escape() {
  focus_game
  xdotool key Escape
  if ! wait_game_end 15; then
    fail escape.ends "still running 15 s after Escape"
  elif [[ "$game_exit" != 0 ]]; then
    fail escape.ends "exit status $game_exit after Escape, stderr: $(head -c 300 "$WORK/game.err")"
  elif xdotool search --name '^Orvanta$' >/dev/null 2>&1; then
    fail escape.ends "the process ended with status 0 but its window is still there"
  else
    pass escape.ends
  fi
}

# Whether Windows reports the game's window restored, 800 x 600 at its place; the report in
# $launch_geometry.
launch_window_restored() {
  launch_geometry=$(timeout 30 wine "$probe" geometry 2>&1 | tr -d '\r')
  [[ "$launch_geometry" == "$WIN32_FRAME" ]]
}

# The launcher's show state (a shortcut's "Run: Minimized" or "Maximized", start /min, start /max)
# does not reach the game: its window opens restored, 800 x 600 at its place, with the same wall.
# Windows hands that state to the game's first ShowWindow, and only a second one restores the
# window, so for a moment after it is mapped it may be maximised or minimised: the window
# is looked at until the game has restored it, and then again a second later, when it must still be.
check_launch_state() {
  local how=$1 launch_geometry=""
  wine start "/$how" /unix "$exe" >"$WORK/start.out" 2>"$WORK/start.err"
  window_id=$(find_game_window "$WINE_TIMEOUT") || {
    fail "launch.$how" "no visible window captioned Orvanta within ${WINE_TIMEOUT}s"
    return 1
  }
  if ! desktop_wait_until 20 launch_window_restored; then
    fail "launch.$how.window" "Windows reports: $(tr '\n' ';' <<<"$launch_geometry")"
    return 1
  fi
  sleep 1
  if ! launch_window_restored; then
    fail "launch.$how.window" "restored, then Windows reports: $(tr '\n' ';' <<<"$launch_geometry")"
    return 1
  fi
  pass "launch.$how.window"
  read -r client_x client_y client_w client_h <<<"$(desktop_window_geometry "$window_id")"
  [[ -f "$WORK/reference.ppm" ]] && check_first_frames "launch.$how.wall-matches-linux"
}

# A window or GL context that cannot be made: one line on standard error naming the step and
# Windows' reason, exit status -1 (255 to the Linux shell that runs Wine). `what` is the start of
# the line expected; `display` the X display to use, empty for none.
check_fatal() {
  local name=$1 what=$2 display=$3 status text
  if [[ -n "$display" ]]; then
    DISPLAY=$display timeout "$WINE_TIMEOUT" wine "$exe" >"$WORK/fatal.out" 2>"$WORK/fatal.err"
  else
    env -u DISPLAY timeout "$WINE_TIMEOUT" wine "$exe" >"$WORK/fatal.out" 2>"$WORK/fatal.err"
  fi
  status=$?
  text=$(tr -d '\r' <"$WORK/fatal.err")
  if [[ "$status" == 255 && "$text" == "$what"* && "$text" != *$'\n'* ]]; then
    pass "fatal.$name"
    echo "  stderr: $text"
  else
    fail "fatal.$name" "exit status $status, stderr: $(head -c 300 <<<"$text")"
  fi
}

# The command line answered as on Linux, with no display, so a game that opened its window instead
# would end with 255 and "cannot open the window". Standard output and error are files here, as
# when a player redirects them; typed in a console they go to it (or to a message box).
# name ~ argument ~ status ~ standard output ~ standard error starts
check_command_line() {
  local version
  version=$(project_version)
  local -a cases=(
    "version~--version~0~orvanta $version~"
    "help~--help~0~Usage: orvanta ~"
    "help-status~--help~0~*[[:space:]]-1 the window or its OpenGL surface could not be made*~"
    "refused~--windowed~2~~orvanta: unknown argument"
  )
  local row name argument want_status want_out want_err out err status
  for row in "${cases[@]}"; do
    IFS="~" read -r name argument want_status want_out want_err <<<"$row"
    env -u DISPLAY timeout "$WINE_TIMEOUT" wine "$exe" "$argument" >"$WORK/cli.out" 2>"$WORK/cli.err"
    status=$?
    out=$(tr -d '\r' <"$WORK/cli.out")
    err=$(tr -d '\r' <"$WORK/cli.err")
    # shellcheck disable=SC2053  # a pattern on purpose: * in want_out matches any text
    if [[ "$status" == "$want_status" && -n "$want_out" && "$out" == $want_out* && -z "$err" ]] ||
      [[ "$status" == "$want_status" && -z "$want_out" && -z "$out" && "$err" == "$want_err"* && "$err" != *$'\n'* ]]; then
      pass "command-line.$name"
      echo "  $(head -n 1 <<<"$out$err")"
    else
      fail "command-line.$name" "status $status, stdout: $(head -c 200 <<<"$out"), stderr: $(head -c 200 <<<"$err")"
    fi
  done
}

# A launcher's exact command line (launch.exe hands it over as CreateProcess gets it), split as
# Windows splits it: a quoted program name ends at its closing quote even with the word right after
# it, and an unquoted one keeps the blanks its quotes hold. The exe is copied where the second line
# says it is. No display, as above: a game that played instead would end with 255.
check_launcher_lines() {
  local folder="$WINEPREFIX/drive_c/Program Files/Orvanta" row name line out err status version
  version=$(project_version)
  if ! mkdir -p "$folder" || ! cp "$exe" "$folder/orvanta.exe"; then
    fail command-line.launcher "cannot copy the exe to $folder"
    return 1
  fi
  local -a cases=(
    'quoted-name-then-word~"orvanta.exe"--version'
    'quotes-inside-the-name~C:\"Program Files"\Orvanta\orvanta.exe --version'
  )
  for row in "${cases[@]}"; do
    IFS="~" read -r name line <<<"$row"
    ORVANTA_LAUNCH_LINE=$line env -u DISPLAY timeout "$WINE_TIMEOUT" wine "$launcher" 'C:\Program Files\Orvanta\orvanta.exe' \
      >"$WORK/launch.out" 2>"$WORK/launch.err"
    status=$?
    out=$(tr -d '\r' <"$WORK/launch.out")
    err=$(tr -d '\r' <"$WORK/launch.err")
    if [[ "$status" == 0 && "$out" == "orvanta $version" && -z "$err" ]]; then
      pass "command-line.launcher.$name"
      echo "  $line -> $out"
    else
      fail "command-line.launcher.$name" "$line: status $status, stdout: $(head -c 200 <<<"$out"), stderr: $(head -c 200 <<<"$err")"
    fi
  done
  rm -rf "$folder"
}

# --- The run -----------------------------------------------------------------------------------

part_build() {
  if ! build_exe; then
    fail build "orvanta.exe was not built"
    return 1
  fi
  pass build
  check_platform_sources
  check_imports
  check_exe_size
  check_exe_header
}

part_exe() {
  check_exe_resources
  check_reproducible
}

part_play() {
  build_probe || fail probe "the probe did not build"
  make_reference

  if ! start_desktop || ! prepare_prefix "$win_build/wineprefix"; then
    fail stage "no display or Wine prefix"
    return 1
  fi
  check_float_text
  check_terminate
  check_last_error
  stop_wine  # a fresh server for the game, whatever the sweep left behind

  start_game
  if check_window; then
    check_window_icons
    [[ -f "$WORK/reference.ppm" ]] && check_first_frames
    check_frame_rate
    check_bat
    check_focus_switch
    check_menu_releases_keys
    check_close_ignored
    check_alt_enter
    kill -0 "$game_pid" 2>/dev/null && check_escape
  fi
  stop_wine

  check_watch_linux_recording
  check_recording_refusals
  check_record_under_wine
  stop_wine
  check_pad_ends_verdict
  stop_wine
  check_letters_at_half_speed
  stop_wine
  check_chosen_keys
  stop_wine

  for how in min max; do
    check_launch_state "$how"
    stop_wine
  done

  check_command_line
  check_launcher_lines
  stop_wine

  # Without a display Wine can make no window at all, and says no why.
  check_fatal no-display "orvanta: cannot open the window: creating the window failed (Windows gave no reason)" ""
  stop_wine

  # Without GLX Wine has no OpenGL pixel format to offer: a second X server, for this alone.
  local mark
  mark=$(desktop_mark)
  if desktop_start_x -extension GLX; then
    check_fatal no-opengl "orvanta: cannot open the window: finding an OpenGL pixel format failed" "$DISPLAY"
    stop_wine
  else
    fail fatal.no-opengl "no X server without GLX: $DESKTOP_ERROR"
  fi
  desktop_stop_since "$mark"

  check_scale
  stop_wine

  check_full_screen

  check_planted_dlls
}

# The exe and play parts need the exe: run on their own, they say so instead of building it.
have_exe() {
  [[ -f "$exe" ]] && return 0
  fail "$1" "no $exe: run the build part first (ctest runs wine.build before it)"
  return 1
}

case $part in
  build) part_build ;;
  exe) have_exe exe && part_exe ;;
  play) have_exe play && part_play ;;
  all) part_build && { part_exe; part_play; } ;;
esac
finish
