#!/usr/bin/env python3
"""docs/platforms.md gives every function of the platform seam, app/platform/platform.h, its row in
the table of what a platform must do (a row that starts "| `Name("), and names no function there
that the seam lacks: a function added to the seam, renamed or dropped without a word fails here.

Usage: test_platform_seam.py SOURCE_DIR. Prints one line per function the table leaves out or names wrongly, ends with
status 1 when there is one, 0 when there is none, 2 when the seam or the page cannot be read or the
seam seems to declare no function at all.
"""
import os
import re
import sys

# A declaration at the start of a line inside the seam: a return type, the name, its parameters.
DECLARATION = re.compile(r"^(?:inline\s+)?[\w:<>]+[\s*&]+(\w+)\([^;{]*\)\s*;", re.MULTILINE)


def main():
    if len(sys.argv) != 2:
        print("usage: test_platform_seam.py SOURCE_DIR", file=sys.stderr)
        return 2
    top = sys.argv[1]
    try:
        with open(os.path.join(top, "app/platform/platform.h"), encoding="utf-8") as f:
            seam = f.read()
        with open(os.path.join(top, "docs/platforms.md"), encoding="utf-8") as f:
            page = f.read()
    except OSError as error:
        print(f"cannot read the seam or its page: {error}", file=sys.stderr)
        return 2
    functions = sorted(set(DECLARATION.findall(seam)))
    if not functions:
        print("app/platform/platform.h: no function found", file=sys.stderr)
        return 2
    rows = set(re.findall(r"^\| `(\w+)\(", page, re.MULTILINE))
    missing = [name for name in functions if name not in rows]
    stale = sorted(rows - set(functions))
    for name in missing:
        print(f"docs/platforms.md: the seam's {name} has no row")
    for name in stale:
        print(f"docs/platforms.md: a row for {name}, which the seam does not declare")
    return 1 if missing or stale else 0


if __name__ == "__main__":
    sys.exit(main())
