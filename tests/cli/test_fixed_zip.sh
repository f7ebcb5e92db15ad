#!/usr/bin/env bash
# The release's zip rewriter: one zip made by two people (other user ids, other time zones, other
# times and compression) comes out as the same bytes, every entry dated SOURCE_DATE_EPOCH in UTC
# with its name, order, mode and contents kept; a time a zip cannot hold, a file that is not a zip
# and a bad command line give their status and one line.
# $1: the source directory.
set -u
fixed_zip="$1/tools/fixed_zip.py"
CHECK_SUITE=release CHECK_NAME=fixed-zip
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Two makers of the same three entries: entry times, ids (the Info-ZIP "ux" field) and levels differ.
make_zip() {  # make_zip FILE UID DATE_TIME LEVEL
  python3 - "$@" <<'PY'
import struct, sys, zipfile
path, uid, stamp, level = sys.argv[1], int(sys.argv[2]), tuple(map(int, sys.argv[3].split("-"))), int(sys.argv[4])
with zipfile.ZipFile(path, "w") as z:
    for name, mode, data in (("orvanta.exe", 0o755, b"MZ" * 500), ("README.txt", 0o644, b"line\r\n" * 40), ("LICENSE.txt", 0o600, b"zlib\r\n")):
        info = zipfile.ZipInfo(name, date_time=stamp)
        info.create_system = 3
        info.external_attr = (0o100000 | mode) << 16
        info.extra = struct.pack("<HHBBIBI", 0x7875, 11, 1, 4, uid, 4, uid)
        z.writestr(info, data, compress_type=zipfile.ZIP_DEFLATED, compresslevel=level)
PY
}
make_zip "$work/a.zip" 0 2026-12-17-05-38-36 6
make_zip "$work/b.zip" 1000 2031-01-02-03-04-06 1
cmp -s "$work/a.zip" "$work/b.zip" && fail "the two makers' zips are the same bytes before the rewrite: the case shows nothing"
SOURCE_DATE_EPOCH=1797485917 TZ=UTC python3 "$fixed_zip" "$work/a.zip" || fail "a.zip: status $?"
SOURCE_DATE_EPOCH=1797485917 TZ=Asia/Tokyo python3 "$fixed_zip" "$work/b.zip" || fail "b.zip: status $?"
cmp -s "$work/a.zip" "$work/b.zip" || fail "the same entries by two makers are different bytes after the rewrite"

# 1797485917 is 2026-12-17 05:38:37 UTC; a zip holds even seconds, so 05:38:36.
listing=$(python3 -c '
import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    print(i.filename, "%o" % (i.external_attr >> 16), "%04d-%02d-%02d %02d:%02d:%02d" % i.date_time, len(i.extra), i.compress_type)
' "$work/a.zip")
want="orvanta.exe 100755 2026-12-17 05:38:36 0 8
README.txt 100644 2026-12-17 05:38:36 0 8
LICENSE.txt 100600 2026-12-17 05:38:36 0 8"
[[ "$listing" == "$want" ]] || fail "the rewritten entries: $listing"
[[ "$(unzip -p "$work/a.zip" README.txt | md5sum)" == "$(python3 -c 'import sys; sys.stdout.buffer.write(b"line\r\n" * 40)' | md5sum)" ]] ||
  fail "README.txt's contents changed"

# Each refusal: SOURCE_DATE_EPOCH, the file, the status and what its one line says.
printf 'not a zip' >"$work/text.zip"
cp "$work/a.zip" "$work/c.zip"
while IFS='|' read -r epoch file want_status want; do
  before=$(md5sum <"$work/c.zip")
  SOURCE_DATE_EPOCH=$epoch python3 "$fixed_zip" $file >"$work/out" 2>"$work/err"; status=$?
  [[ $status == "$want_status" && ! -s "$work/out" && $(wc -l <"$work/err") == 1 ]] && grep -qF -- "$want" "$work/err" ||
    fail "SOURCE_DATE_EPOCH=$epoch $file: status $status, $(cat "$work/err")"
  [[ "$(md5sum <"$work/c.zip")" == "$before" ]] || fail "SOURCE_DATE_EPOCH=$epoch $file: c.zip was changed"
done <<CASES
|$work/c.zip|1|SOURCE_DATE_EPOCH is '', not a whole number of seconds
17e8|$work/c.zip|1|SOURCE_DATE_EPOCH is '17e8', not a whole number of seconds
315532799|$work/c.zip|1|outside the years a zip can hold
4354819200|$work/c.zip|1|outside the years a zip can hold
1797485917|$work/text.zip|1|File is not a zip file
1797485917|$work/none.zip|1|No such file
1797485917||2|usage: tools/fixed_zip.py ZIP
1797485917|$work/c.zip $work/c.zip|2|usage: tools/fixed_zip.py ZIP
CASES

finish
