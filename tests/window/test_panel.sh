#!/usr/bin/env bash
# The status panel on screen: a black panel at 70 % over the background from (10, 535) to
# (129, 589) of the client area, with white text in its three lines, an empty row between each
# two of them, and nowhere else.
# The screenshot is kept in the build dir as test_panel-frame.png.
# Usage: test_panel.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

wt_open_game
sleep 0.5  # a few frames on: the panel is drawn in every frame, not only the first
wt_shot frame
wt_keep frame
wt_pixels panel frame || stop "the status panel is not as it should be (see $WT_BUILD/$WT_NAME-frame.png)"

wt_focus_game
wt_escape_ends_game
finish
