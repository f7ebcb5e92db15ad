# shellcheck shell=bash
# No DLL planted beside orvanta.exe is ever loaded. For each DLL the game loads by name or imports
# and Windows does not keep in its KnownDLLs list (shcore, winmm, opengl32, imm32), a DLL of that
# name (planted_dll.c) is put beside a copy of the exe, Wine is told to prefer it to its own
# (WINEDLLOVERRIDES=NAME=n,b: native first, as Windows takes any DLL outside KnownDLLs), and the game
# is played to its window and ended with Escape. The planted DLL's DllMain would leave a mark file
# beside it, and Wine's load trace (+loaddll) would name it; neither may happen, while the trace
# shows the system folder's DLL of that name loaded, so the game did use one. Then the same for a
# Windows 7 without KB2533623, whose loader cannot be told to search the system folder only: a
# build that takes those paths (ORVANTA_OLD_LOADER) beside a planted copy of every DLL the game's
# process loads at once; user32 loads imm32 and uxtheme by bare name itself, so none may come
# from beside the exe there either. Sourced by run.sh after lib.sh and checks.sh; uses its $exe,
# $win_build, $source_dir, $WORK, find_game_window, focus_game, wait_game_end.

readonly PLANTED_DLLS=(shcore winmm opengl32 imm32)
# Every DLL Wine's load trace shows the game's process loading, but kernel32, its own and the C
# runtime's (loaded before main, as imports of the exe or of Wine's start-up).
readonly PLANTED_FOR_OLD_LOADER=(user32 gdi32 version imm32 uxtheme winmm opengl32 shcore msacm32 rpcrt4 combase
  ole32 hid setupapi xinput1_4)

build_planted_dll() {
  x86_64-w64-mingw32-gcc -shared -O1 -Wall -o "$WORK/planted.dll" "$here/planted_dll.c" 2>"$WORK/planted.log" || {
    cat "$WORK/planted.log"
    return 1
  }
}

# play_beside_planted ROW EXE NAME...: a copy of EXE in a folder of its own beside a planted DLL
# under each NAME, Wine told to prefer them, played to its window and ended with Escape. Sets
# planted_error (empty when the game ended with status 0), planted_marks (the planted DLLs'
# marks) and planted_folder (with the load trace, trace.log).
play_beside_planted() {
  local row=$1 source_exe=$2 name overrides=$WINEDLLOVERRIDES
  shift 2
  planted_folder=$WORK/planted-$row planted_error="" planted_marks=""
  mkdir -p "$planted_folder"
  cp "$source_exe" "$planted_folder/orvanta.exe"
  for name in "$@"; do
    cp "$WORK/planted.dll" "$planted_folder/$name.dll"
    overrides+=";$name=n,b"
  done
  WINEDLLOVERRIDES="$overrides" WINEDEBUG=-all,+loaddll wine "$planted_folder/orvanta.exe" \
    >"$planted_folder/game.out" 2>"$planted_folder/trace.log" &
  game_pid=$!
  if ! window_id=$(find_game_window "$WINE_TIMEOUT"); then
    planted_error="no window beside the planted DLLs: $(grep -v ':loaddll:' "$planted_folder/trace.log" | head -c 300)"
    kill "$game_pid" 2>/dev/null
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
    wait_game_end 15 || planted_error="still running 25 s after two presses of Escape"
  fi
  [[ -z "$planted_error" && "$game_exit" != 0 ]] && planted_error="exit status $game_exit after Escape"
  planted_marks=$(find "$planted_folder" -iname '*.loaded' -printf '%f ')
  [[ -z "$planted_error" ]]
}

# The trace's line for NAME.dll loaded from the system folder, or nothing.
system_load() {
  grep ':loaddll:' "$planted_folder/trace.log" | grep -iE "system32[\\]+$1\.dll\"" | head -n 1
}

# One row: the game beside a planted NAME.dll.
check_planted_dll() {
  local name=$1 planted system
  if ! play_beside_planted "$name" "$exe" "$name"; then
    fail "planted.$name" "$planted_error"
    return 1
  fi
  # Wine writes the path with doubled backslashes; the folder's name is enough to know it.
  planted=$(grep ':loaddll:' "$planted_folder/trace.log" | grep -i "planted-$name" | grep -vi 'orvanta\.exe' | head -n 2)
  system=$(system_load "$name")
  if [[ -n "$planted_marks" || -n "$planted" ]]; then
    fail "planted.$name" "the planted $name.dll was loaded: marks '$planted_marks', trace: $planted"
  elif [[ -z "$system" ]]; then
    fail "planted.$name" "the trace shows no $name.dll from the system folder: the row proves nothing"
  else
    pass "planted.$name"
    echo "  $(sed 's/^[0-9a-f]*:trace:loaddll:[a-z_]* //' <<<"$system")"
  fi
}

# The build of a Windows 7 without KB2533623's paths, beside every DLL the process loads.
check_planted_for_old_loader() {
  local build=$win_build-old-loader planted name missing=""
  if ! cmake -S "$source_dir" -B "$build" --toolchain "$source_dir/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DORVANTA_OLD_LOADER=ON >"$WORK/old-loader.log" 2>&1 || ! cmake --build "$build" -j2 >>"$WORK/old-loader.log" 2>&1; then
    fail planted.old-loader "the old loader's build failed: $(grep -E 'error' "$WORK/old-loader.log" | head -c 300)"
    return 1
  fi
  if ! play_beside_planted old-loader "$build/orvanta.exe" "${PLANTED_FOR_OLD_LOADER[@]}"; then
    fail planted.old-loader "$planted_error"
    return 1
  fi
  planted=$(grep ':loaddll:' "$planted_folder/trace.log" | grep -i "planted-old-loader" | grep -vi 'orvanta\.exe' | head -n 2)
  for name in imm32 uxtheme winmm opengl32; do
    [[ -n "$(system_load "$name")" ]] || missing+="$name "
  done
  if [[ -n "$planted_marks" || -n "$planted" ]]; then
    fail planted.old-loader "planted DLLs were loaded: marks '$planted_marks', trace: $planted"
  elif [[ -n "$missing" ]]; then
    fail planted.old-loader "the trace shows none of $missing from the system folder: the row proves nothing"
  else
    pass planted.old-loader
    echo "  ${#PLANTED_FOR_OLD_LOADER[@]} DLLs planted, none loaded; imm32, uxtheme, winmm and opengl32 from the system folder"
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
  check_planted_for_old_loader
  stop_wine
}
