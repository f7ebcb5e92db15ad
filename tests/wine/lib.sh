# shellcheck shell=bash
# The stage for the Windows build's checks: tools, a private Xvfb with a window manager, a private
# Wine prefix, the game started and stopped, screenshots read as raw pixels. Sourced by run.sh;
# holds no check of its own. Everything it starts it stops again in wine_cleanup.

WINE_TIMEOUT=${WINE_TIMEOUT:-60}   # seconds for any one Wine start; a fresh prefix needs tens of them

# Quiet and prompt-free: no debug channels, and no offer to download Mono or Gecko, which would
# wait for a click nobody gives.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

_pids=()       # processes this script started, stopped in reverse order
WORK=""        # scratch directory of this run

log() { printf '%s\n' "$*" >&2; }

# Installs the Debian packages behind any missing command, once, with bounded time.
ensure_tools() {
  local -A package_of=(
    [x86_64-w64-mingw32-g++]=mingw-w64 [x86_64-w64-mingw32-objdump]=binutils-mingw-w64-x86-64
    [wine]=wine [Xvfb]=xvfb [xdotool]=xdotool [xwininfo]=x11-utils [xprop]=x11-utils [xmessage]=x11-utils
    [openbox]=openbox [import]=imagemagick [cmake]=cmake [python3]=python3
    [wrestool]=icoutils [icotool]=icoutils)
  local -a missing=()
  local command
  for command in "${!package_of[@]}"; do
    command -v "$command" >/dev/null 2>&1 || missing+=("${package_of[$command]}")
  done
  # Without the 64-bit loader the Debian wine wrapper has nothing to run a 64-bit exe with.
  [[ -x /usr/lib/wine/wine64 ]] || command -v wine64 >/dev/null 2>&1 || missing+=(wine64)
  # Xvfb's GLX renders with Mesa's software driver.
  compgen -G '/usr/lib/*/dri/swrast_dri.so' >/dev/null || missing+=(libgl1-mesa-dri)
  ((${#missing[@]} == 0)) && return 0
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
  log "installing: ${missing[*]}"
  local install=(timeout 600 apt-get install -y -q --no-install-recommends "${missing[@]}")
  # Stale package lists are the usual reason an install fails; refresh them once and retry.
  DEBIAN_FRONTEND=noninteractive "${install[@]}" >&2 ||
    { timeout 300 apt-get update -q >&2 && DEBIAN_FRONTEND=noninteractive "${install[@]}" >&2; }
}

# Starts Xvfb on a free display (it picks the number itself) with GLX, which Wine's OpenGL needs:
# Wine draws through the host's Mesa over GLX. Extra arguments go to Xvfb (e.g. -extension GLX).
start_xvfb() {
  local numberFile="$WORK/display.$RANDOM"
  : >"$numberFile"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" 3>"$numberFile" \
    >"$WORK/xvfb.log" 2>&1 &
  _pids+=($!)
  local i
  for ((i = 0; i < 100; i++)); do
    if [[ -s "$numberFile" ]]; then
      DISPLAY=":$(head -n1 "$numberFile")"
      export DISPLAY
      return 0
    fi
    sleep 0.1
  done
  log "Xvfb did not start: $(tail -n3 "$WORK/xvfb.log")"
  return 1
}

# A window manager, so the window gets a frame and the focus as on a desktop. Its own binding of
# Alt+Space (its window menu) is left out: on Windows that key opens the game's window menu.
start_openbox() {
  sed '/<keybind key="A-space">/,/<\/keybind>/d' /etc/xdg/openbox/rc.xml >"$WORK/openbox-rc.xml"
  openbox --sm-disable --config-file "$WORK/openbox-rc.xml" >"$WORK/openbox.log" 2>&1 &
  _pids+=($!)
  local i
  for ((i = 0; i < 100; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  log "openbox did not start"
  return 1
}

# Creates the prefix on first use; `wineboot -i` without Mono and Gecko never asks anything.
prepare_prefix() {
  export WINEPREFIX="$1"
  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    log "creating the Wine prefix $WINEPREFIX (slow the first time)"
    mkdir -p "$WINEPREFIX"
    timeout 240 wineboot -i >"$WORK/wineboot.log" 2>&1 || { log "wineboot failed"; return 1; }
  fi
  timeout 60 wineserver -w
}

# Ends every Windows process of the prefix and the server, so the next start meets a fresh one
# (the server keeps the display it was first started with).
stop_wine() {
  [[ -n "${WINEPREFIX:-}" ]] || return 0
  timeout 20 wineserver -k >/dev/null 2>&1
  timeout 20 wineserver -w >/dev/null 2>&1
  return 0
}

wine_cleanup() {
  stop_wine
  local i
  for ((i = ${#_pids[@]} - 1; i >= 0; i--)); do
    kill "${_pids[i]}" 2>/dev/null && wait "${_pids[i]}" 2>/dev/null
  done
  _pids=()
}

# Stops the servers started since `mark=${#_pids[@]}` (used for a second, short-lived Xvfb).
stop_started_since() {
  local mark=$1 i
  for ((i = ${#_pids[@]} - 1; i >= mark; i--)); do
    kill "${_pids[i]}" 2>/dev/null && wait "${_pids[i]}" 2>/dev/null
    unset '_pids[i]'
  done
  _pids=("${_pids[@]}")
}

# The X window Wine made for the game's client area, found by its caption; empty after `seconds`.
find_game_window() {
  local seconds=$1 i id
  for ((i = 0; i < seconds * 5; i++)); do
    id=$(xdotool search --onlyvisible --name '^Orvanta( .* watching .*)?$' 2>/dev/null | head -n1)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# "x y width height" of an X window, x and y on the screen.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# Writes the screen rectangle w x h at (x, y) as raw 8-bit RGB to `file`.
grab_rgb() {
  local file=$1 x=$2 y=$3 w=$4 h=$5
  import -silent -window root -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "rgb:$file" 2>/dev/null
}

# Raw 8-bit RGB of rows 0..h-1 of a PNG.
png_rows_rgb() {
  local png=$1 file=$2 w=$3 h=$4
  convert "$png" -alpha off -crop "${w}x${h}+0+0" +repage -depth 8 "rgb:$file"
}
