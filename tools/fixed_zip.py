#!/usr/bin/env python3
"""Rewrites a zip so that the same files always give the same bytes, whoever makes it and where.

CPack's zips carry the maker's user and group ids and a DOS time in the maker's time zone; this
keeps the entries, their order and their permissions, and writes every one again with the time
SOURCE_DATE_EPOCH in UTC, no owner and deflate at level 9.

Usage: tools/fixed_zip.py ZIP        (rewritten in place; SOURCE_DATE_EPOCH must be set)
Exit status 0 rewritten; 1 the zip cannot be read or written, or SOURCE_DATE_EPOCH is not a
whole number of seconds from 1980 to 2107 (what a zip can hold); 2 a bad command line.
"""
import os
import sys
import time
import zipfile


def fixed_time():
    text = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not text.isdigit():
        raise ValueError(f"SOURCE_DATE_EPOCH is {text!r}, not a whole number of seconds")
    stamp = time.gmtime(int(text))[:6]
    if not 1980 <= stamp[0] <= 2107:
        raise ValueError(f"SOURCE_DATE_EPOCH {text} is outside the years a zip can hold (1980 to 2107)")
    return stamp


def rewrite(path, stamp):
    with zipfile.ZipFile(path) as old:
        entries = [(info, old.read(info)) for info in old.infolist()]
    temporary = path + ".fixed"
    with zipfile.ZipFile(temporary, "w") as new:
        for info, data in entries:
            entry = zipfile.ZipInfo(info.filename, date_time=stamp)
            entry.create_system = 3  # Unix, so the permissions below are read
            entry.external_attr = info.external_attr & 0xFFFF0000  # the mode bits only
            entry.compress_type = zipfile.ZIP_DEFLATED
            new.writestr(entry, data, compresslevel=9)
    os.replace(temporary, path)


def main():
    if len(sys.argv) != 2:
        print("usage: tools/fixed_zip.py ZIP", file=sys.stderr)
        return 2
    try:
        rewrite(sys.argv[1], fixed_time())
    except (OSError, ValueError, zipfile.BadZipFile) as error:
        print(f"fixed_zip: {sys.argv[1]}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
