# shellcheck shell=bash
# Shared by the command-line tests in this folder, sourced after `set -u`: a scratch folder $work,
# removed on the way out; fail, which prints a FAIL line and counts it; and cli_finish, which ends
# the script: "PASS" and status 0 when nothing failed, the count and status 1 otherwise.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cli_finish() {
  if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "PASS"
  exit 0
}
