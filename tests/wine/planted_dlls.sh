# shellcheck shell=bash
# No DLL planted beside orvanta.exe is ever loaded. For each DLL the game loads by name or imports
# and Windows does not keep in its KnownDLLs list (shcore, winmm, opengl32, imm32), a DLL of that
# name (planted_dll.c) is put beside a copy of the exe, Wine is told to prefer it to its own
# (WINEDLLOVERRIDES=NAME=n,b: native first, as Windows takes any DLL outside KnownDLLs), and the game
# is played to its window and ended with Escape. The planted DLL's DllMain would leave a mark file
# beside it, and Wine's load trace (+loaddll) would name it; neither may happen, while the trace
# shows the system folder's DLL of that name loaded, so the game did use one. Sourced by run.sh
# after lib.sh and checks.sh; uses its $exe, $WORK, find_game_window, focus_game, wait_game_end.

readonly PLANTED_DLLS=(shcore winmm opengl32 imm32)

build_planted_dll() {
  x86_64-w64-mingw32-gcc -shared -O1 -Wall -o "$WORK/planted.dll" "$here/planted_dll.c" 2>"$WORK/planted.log" || {
    cat "$WORK/planted.log"
    return 1
  }
}

# One row: the game beside a planted NAME.dll.
check_planted_dll() {
  local name=$1 folder=$WORK/planted-$1 marks planted system
  mkdir -p "$folder"
  cp "$exe" "$folder/orvanta.exe"
  cp "$WORK/planted.dll" "$folder/$name.dll"
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$name=n,b" WINEDEBUG=-all,+loaddll wine "$folder/orvanta.exe" \
    >"$folder/game.out" 2>"$folder/trace.log" &
  game_pid=$!
  if ! window_id=$(find_game_window "$WINE_TIMEOUT"); then
    fail "planted.$name" "no window beside a planted $name.dll: $(grep -v ':loaddll:' "$folder/trace.log" | head -c 300)"
    return 1
  fi
  # The window shows before the game reads keys (its start-up pictures come first): a key pressed
  # at once may come too early, so the game is given a moment, and a second Escape if need be.
  focus_game
  sleep 2
  xdotool key Escape
  if ! wait_game_end 10; then
    focus_game
    xdotool key Escape
    if ! wait_game_end 15; then
      fail "planted.$name" "still running 25 s after two presses of Escape"
      return 1
    fi
  fi
  marks=$(find "$folder" -iname '*.loaded' -printf '%f ')
  # Wine writes the path with doubled backslashes; the folder's name is enough to know it.
  planted=$(grep ':loaddll:' "$folder/trace.log" | grep -i "planted-$name" | grep -vi 'orvanta\.exe' | head -n 2)
  system=$(grep ':loaddll:' "$folder/trace.log" | grep -iE "system32[\\]+$name\.dll\"" | head -n 1)
  if [[ "$game_exit" != 0 ]]; then
    fail "planted.$name" "exit status $game_exit after Escape"
  elif [[ -n "$marks" || -n "$planted" ]]; then
    fail "planted.$name" "the planted $name.dll was loaded: marks '$marks', trace: $planted"
  elif [[ -z "$system" ]]; then
    fail "planted.$name" "the trace shows no $name.dll from the system folder: the row proves nothing"
  else
    pass "planted.$name"
    echo "  $(sed 's/^[0-9a-f]*:trace:loaddll:[a-z_]* //' <<<"$system")"
  fi
}

check_planted_dlls() {
  build_planted_dll || {
    fail planted "the planted DLL did not build"
    return 1
  }
  local name
  for name in "${PLANTED_DLLS[@]}"; do
    check_planted_dll "$name"
    stop_wine
  done
}
