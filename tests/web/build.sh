#!/usr/bin/env bash
# Builds the browser version (Emscripten's CMake support) for the browser checks, incrementally:
# the site, in WEB_BUILD/site.
#   bash tests/web/build.sh SOURCE_DIR WEB_BUILD
# Exit status 0 built; 1 the build failed or Emscripten is missing (./test installs it).
set -uo pipefail
source_dir=$1
web_build=$2
if ! command -v emcmake >/dev/null; then
  echo "emcmake not found: the browser build needs Debian's emscripten package (./test installs it)"
  exit 1
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { emcmake cmake -S "$source_dir" -B "$web_build" -DCMAKE_BUILD_TYPE=Release &&
  cmake --build "$web_build" -j2; } >"$log" 2>&1; then
  tail -n 30 "$log"
  exit 1
fi
ls -l "$web_build"/site
