#!/usr/bin/env bash
# Remakes the README's pictures from real frames of the game, drawn offscreen by the replay tool.
# Usage: tools/screenshots.sh BUILD_DIR [ROOT]   (run from the repository's root). With ROOT the
# pictures go below that folder instead, at the same paths (tools/remake_fixtures.sh makes them
# in a scratch copy first).
set -euo pipefail
build=${1:?usage: tools/screenshots.sh BUILD_DIR [ROOT]}
docs=${2:-.}/docs
mkdir -p "$docs"
# The first frame with no key pressed: the ball waits and shows its prompt.
EGL_PLATFORM=surfaceless "$build/orvanta-replay" --frames 1 --png "1:$docs/first-frame.png" </dev/null >/dev/null
# Enter before frame 1's Enter query; by frame 90 the ball has struck its first brick.
printf '1.3 down 13\n2 up 13\n' | EGL_PLATFORM=surfaceless "$build/orvanta-replay" --frames 90 \
  --png "90:$docs/struck-brick.png" >/dev/null
