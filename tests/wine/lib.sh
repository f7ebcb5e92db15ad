# shellcheck shell=bash
# The stage for the Windows build's checks: tools, the desktop of tests/desktop.sh with Wine's
# needs (GLX, openbox without its own Alt+Space), a private Wine prefix, the game's window found.
# Sourced by run.sh; holds no check of its own. Everything it starts it stops again in wine_cleanup.

WINE_TIMEOUT=${WINE_TIMEOUT:-60}   # seconds for any one Wine start; a fresh prefix needs tens of them

# Quiet and prompt-free: no debug channels, and no offer to download Mono or Gecko, which would
# wait for a click nobody gives.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

WORK=""        # scratch directory of this run

# shellcheck source=../desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../desktop.sh"

log() { printf '%s\n' "$*" >&2; }

# Installs the Debian packages behind any missing command, once, with bounded time.
ensure_tools() {
  local -A package_of=(
    [x86_64-w64-mingw32-g++]=mingw-w64 [x86_64-w64-mingw32-objdump]=binutils-mingw-w64-x86-64
    [wine]=wine [Xvfb]=xvfb [xdotool]=xdotool [xwininfo]=x11-utils [xprop]=x11-utils [xmessage]=x11-utils
    [xdpyinfo]=x11-utils [openbox]=openbox [import]=imagemagick [convert]=imagemagick [cmake]=cmake [python3]=python3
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

# start_desktop [XVFB_OPTIONS...]: an X server with GLX, which Wine's OpenGL needs (Wine draws
# through the host's Mesa over GLX), and openbox on it, so the window gets a frame and the focus as
# on a desktop. openbox's own binding of Alt+Space (its window menu) is left out: on Windows that
# key opens the game's window menu. Further options go to Xvfb (another -screen 0).
start_desktop() {
  sed '/<keybind key="A-space">/,/<\/keybind>/d' /etc/xdg/openbox/rc.xml >"$WORK/openbox-rc.xml"
  desktop_start_x +extension GLX "$@" && desktop_start_wm "$WORK/openbox-rc.xml" || {
    log "$DESKTOP_ERROR"
    return 1
  }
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
  desktop_cleanup
}

# The X window Wine made for the game's client area, found by its caption; empty after `seconds`.
find_game_window() {
  desktop_wait_until "$1" desktop_find_window && echo "$DESKTOP_WINDOW"
}
