# shellcheck shell=bash
# Shared by the command-line tests in this folder, sourced after `set -u` and after CHECK_SUITE and
# CHECK_NAME name the test: its pass/fail lines and their ending (tests/checks.sh), and a scratch
# folder $work, removed on the way out.
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
