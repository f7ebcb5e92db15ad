#!/usr/bin/env python3
"""./test's one summary line from ctest's JUnit report: "tests: N passed, M failed".

Most ctest entries are one test each. An entry that runs a shell script of checks (tests/checks.sh:
the command-line, window, Wine and release checks) prints a "PASS suite.name" or "FAIL suite.name:
why" line per check, and counts as those checks instead of as one test, each name once however
many reasons it failed for ("SKIP suite.name: why", a check the run could not make, is shown and
counts neither way); if it failed without a FAIL line (it ran out of time, or died), that counts
as one more failure. An entry skipped on purpose (its
SKIP_RETURN_CODE) counts as neither; one that could not run because the
entry it starts from failed counts as a failure. Prints the check lines, then the summary.

Usage: tests/summary.py JUNIT_XML     Exit status 0 when nothing failed, 1 otherwise, 2 when the
report cannot be read.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

CHECK_LINE = re.compile(r"^(PASS|FAIL|SKIP) ([a-z]+\.[^\s:]+).*$", re.MULTILINE)


def main():
    if len(sys.argv) != 2:
        print("usage: tests/summary.py JUNIT_XML", file=sys.stderr)
        return 2
    try:
        cases = ElementTree.parse(sys.argv[1]).getroot().iter("testcase")
    except (OSError, ElementTree.ParseError) as error:
        print(f"summary: cannot read ctest's report {sys.argv[1]}: {error}", file=sys.stderr)
        return 2
    passed = failed = 0
    for case in cases:
        out = case.findtext("system-out") or ""
        skipped = case.find("skipped")
        status = case.get("status")
        checks = list(CHECK_LINE.finditer(out))
        if checks:
            print("\n".join(m.group(0) for m in checks))
            failures = {m.group(2) for m in checks if m.group(1) == "FAIL"}
            passed += len({m.group(2) for m in checks if m.group(1) == "PASS"} - failures)
            failed += len(failures)
            if status == "fail" and not failures:
                print(f"FAIL {case.get('name')}: ended with a failure no check reported")
                failed += 1
        elif status == "run":
            passed += 1
        elif status == "notrun" and skipped is not None and "SKIP_RETURN_CODE" in (skipped.get("message") or ""):
            print(f"skipped {case.get('name')}: {out.strip()}")
        else:
            failed += 1
    print(f"tests: {passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
