# shellcheck shell=bash
# How every shell test passes or fails. A check is named suite.name, and says so in one line:
# "PASS suite.name", "FAIL suite.name: why", or "SKIP suite.name: why" for a check this run cannot
# make, which counts neither way. ./test counts these lines (tests/summary.py) in place of the
# ctest entry that printed them. Set CHECK_SUITE before sourcing; a script that is one check sets
# CHECK_NAME too, and its helpers may then leave the name out.
#
#   pass [NAME]        the check passed
#   fail [NAME] WHY    the check failed; the script goes on to its other checks
#   stop [NAME] WHY    the check failed and what follows needs it: ends the script with status 1
#   skip NAME WHY      the check cannot be made here
#   finish             ends the script: status 0 when nothing failed (a one-check script says PASS
#                      then), 1 otherwise
# CHECK_CONTEXT, when set, names a command run after each FAIL line that prints what helps to see
# why (the window tests print the game's standard error).

CHECK_FAILURES=0
CHECK_CONTEXT=${CHECK_CONTEXT:-}

# The check's full name: suite.NAME for the NAME given, else the script's own, suite.CHECK_NAME.
_check_name() { echo "$CHECK_SUITE.${1:-${CHECK_NAME:?no check named}}"; }

pass() { echo "PASS $(_check_name "${1:-}")"; }
skip() { echo "SKIP $(_check_name "$1"): $2"; }
fail() {
  local name=""
  (($# < 2)) || name=$1
  echo "FAIL $(_check_name "$name"): ${*: -1}"
  CHECK_FAILURES=$((CHECK_FAILURES + 1))
  [[ -z "$CHECK_CONTEXT" ]] || "$CHECK_CONTEXT"
}
stop() {
  fail "$@"
  exit 1
}

finish() {
  if ((CHECK_FAILURES > 0)); then
    echo "$CHECK_SUITE${CHECK_NAME:+.$CHECK_NAME}: $CHECK_FAILURES failure(s)"
    exit 1
  fi
  if [[ -n "${CHECK_NAME:-}" ]]; then pass; else echo "$CHECK_SUITE: all checks passed"; fi
  exit 0
}
