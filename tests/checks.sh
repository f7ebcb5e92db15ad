# Sourced by the check scripts that ctest runs as one entry each of many checks (tests/wine/run.sh,
# tests/release/run.sh): one "PASS suite.name" or "FAIL suite.name: why" line per check, and the
# script's exit status from them; "SKIP suite.name: why" for checks this run cannot make, which
# count neither way. ./test counts these lines (tests/summary.py) in place of the entry that
# printed them, and shows the SKIP lines too. Set CHECK_SUITE before sourcing.

failures=0
pass() { echo "PASS $CHECK_SUITE.$1"; }
left_out() { echo "SKIP $CHECK_SUITE.$1: $2"; }
fail() {
  echo "FAIL $CHECK_SUITE.$1: $2"
  failures=$((failures + 1))
}
# Ends the script: status 0 when every check passed, 1 otherwise.
finish() {
  if ((failures > 0)); then
    echo "$CHECK_SUITE: $failures check(s) failed"
    exit 1
  fi
  echo "$CHECK_SUITE: all checks passed"
  exit 0
}
