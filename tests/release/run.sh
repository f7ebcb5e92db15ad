#!/usr/bin/env bash
# The release as players get it: tools/release.sh run into a scratch folder on the builds ./test
# made, then the Debian package (lintian, its fields, its installed tree, the game played from its
# unpacked files), the Windows zip (its three files, CRLF text, the exe the Wine checks played),
# the browser's zip (its four files, the page the browser checks played),
# the source tarball and SHA256SUMS. The unpacked package is the installed tree (CPack installs with
# DESTDIR into it). Prints PASS/FAIL lines like tests/wine/run.sh.
#
#   bash tests/release/run.sh BUILD_ROOT SOURCE_DIR
#
# BUILD_ROOT is the Linux build; the Windows one is BUILD_ROOT-win (or $ORVANTA_WIN_BUILD), as for
# tests/wine/run.sh, the browser's BUILD_ROOT-web (or $ORVANTA_WEB_BUILD), as for tests/web; ctest
# runs this as the entry release.checks after wine.build and web.build have made them.
# Exit status 0 when every check passed, 1 otherwise, 2 for wrong arguments, 77 when SOURCE_DIR
# is not a git checkout: a release is made from one (its source tarball is `git archive`), and an
# unpacked source tarball has none, so there the checks are left out, and said to be (ctest shows
# the entry as skipped).
set -uo pipefail
if (($# != 2)); then
  echo "usage: bash tests/release/run.sh BUILD_ROOT SOURCE_DIR" >&2
  exit 2
fi
build_root=$(realpath "$1")
source_dir=$(realpath "$2")
if ! git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null 2>&1; then
  echo "not a git checkout: the release checks are left out"
  exit 77
fi
win_build=${ORVANTA_WIN_BUILD:-$build_root-win}
web_build=${ORVANTA_WEB_BUILD:-$build_root-web}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

CHECK_SUITE=release
# shellcheck source=../checks.sh
source "$here/../checks.sh"

dist=$WORK/dist
if ! (cd "$source_dir" && ORVANTA_BUILD_DIR=$build_root ORVANTA_WIN_BUILD=$win_build ORVANTA_WEB_BUILD=$web_build \
  tools/release.sh --allow-dirty "$dist") >"$WORK/release.log" 2>&1; then
  fail made "tools/release.sh failed: $(tail -n 5 "$WORK/release.log")"
  finish
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_root/CMakeCache.txt")
deb=$dist/orvanta_${version}_$(dpkg --print-architecture).deb
zip=$dist/orvanta-$version-windows-x64.zip
web_zip=$dist/orvanta-$version-web.zip
tarball=$dist/orvanta-$version.tar.gz
made=$(cd "$dist" && ls | sort | tr '\n' ' ')
want=$(printf '%s\n' "$(basename "$deb")" "$(basename "$zip")" "$(basename "$web_zip")" "$(basename "$tarball")" SHA256SUMS | sort | tr '\n' ' ')
if [[ "$made" == "$want" ]]; then pass made; else fail made "dist holds: $made; expected: $want"; fi

# --- SHA256SUMS and the source ------------------------------------------------------------------

if (cd "$dist" && sha256sum --quiet -c SHA256SUMS) >"$WORK/sums.log" 2>&1 && [[ $(wc -l <"$dist/SHA256SUMS") == 4 ]]; then
  pass sha256sums
else
  fail sha256sums "$(head -c 300 "$WORK/sums.log")"
fi
tar -tzf "$tarball" >"$WORK/tarball.txt" 2>&1
if grep -qx "orvanta-$version/CMakeLists.txt" "$WORK/tarball.txt"; then
  pass tarball
else
  fail tarball "no orvanta-$version/CMakeLists.txt in $(basename "$tarball")"
fi

# --- The Windows zip ----------------------------------------------------------------------------

# Every line of each text file ends in CR LF, and there is no bare CR or LF.
zip_report=$(python3 - "$zip" <<'PY'
import re, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print("names " + " ".join(sorted(z.namelist())))
    for name in ("README.txt", "LICENSE.txt"):
        if name in z.namelist():
            text = z.read(name)
            bad = len(re.findall(rb"\r(?!\n)|(?<!\r)\n", text))
            print("%s %s" % (name, "crlf" if bad == 0 and text.endswith(b"\r\n") else "%d bare line ends" % bad))
PY
)
if grep -qx 'names LICENSE.txt README.txt orvanta.exe' <<<"$zip_report"; then
  pass zip.files
else
  fail zip.files "$(head -n 1 <<<"$zip_report")"
fi
if grep -qx 'README.txt crlf' <<<"$zip_report" && grep -qx 'LICENSE.txt crlf' <<<"$zip_report"; then
  pass zip.crlf
else
  fail zip.crlf "$(tail -n +2 <<<"$zip_report" | tr '\n' ';')"
fi
# The exe the Wine checks build and play is $win_build/orvanta.exe.
unzip -p "$zip" orvanta.exe >"$WORK/zipped.exe" 2>/dev/null
if [[ -s "$WORK/zipped.exe" ]] && cmp -s "$WORK/zipped.exe" "$win_build/orvanta.exe"; then
  pass zip.exe-is-the-tested-one
else
  fail zip.exe-is-the-tested-one "the zip's orvanta.exe differs from $win_build/orvanta.exe"
fi

# --- The browser's zip -------------------------------------------------------------------------

# The page and its two files are those the browser checks played, with the licence beside them.
web_names=$(python3 -c 'import sys, zipfile; print(" ".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$web_zip" 2>&1)
if [[ "$web_names" == "LICENSE.txt orvanta.html orvanta.js orvanta.wasm" ]]; then
  pass web-zip.files
else
  fail web-zip.files "$web_names"
fi
same=1
for name in orvanta.html orvanta.js orvanta.wasm; do
  unzip -p "$web_zip" "$name" >"$WORK/web-$name" 2>/dev/null && cmp -s "$WORK/web-$name" "$web_build/$name" || same=0
done
if ((same)); then pass web-zip.page-is-the-tested-one; else fail web-zip.page-is-the-tested-one "the zip's page differs from $web_build's"; fi

# --- The Debian package -------------------------------------------------------------------------

lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$WORK/lintian.log" 2>&1
status=$?
if ((status == 0)) && ! grep -qE '^[EW]: ' "$WORK/lintian.log"; then
  pass deb.lintian
else
  fail deb.lintian "status $status: $(grep -E '^[EW]: ' "$WORK/lintian.log" | head -n 5 | tr '\n' ';')"
fi
field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
if [[ "$(field Package) $(field Version) $(field Section)" == "orvanta $version games" ]] &&
  grep -q 'libsdl2-2\.0-0' <<<"$depends" && grep -q 'libc6 (>= ' <<<"$depends" &&
  grep -qE '(^|, )libgl1(,|$| )' <<<"$depends"; then
  pass deb.control
  echo "  Depends: $depends"
else
  fail deb.control "Package $(field Package), Version $(field Version), Section $(field Section), Depends: $depends"
fi

root=$WORK/root
dpkg -x "$deb" "$root"
desktop=$root/usr/share/applications/org.orvanta.orvanta.desktop
if out=$(desktop-file-validate "$desktop" 2>&1) && [[ -z "$out" ]]; then
  pass tree.desktop-entry
else
  fail tree.desktop-entry "${out:-no $desktop}"
fi
metainfo=$root/usr/share/metainfo/org.orvanta.orvanta.metainfo.xml
# validate-tree takes the metainfo together with the desktop entry it names.
out=$(appstreamcli validate-tree --no-net --pedantic "$root/usr" 2>&1)
if [[ $? == 0 ]] && ! grep -qE '^[EWIP]: ' <<<"$out" && grep -q "<release version=\"$version\"" "$metainfo"; then
  pass tree.appstream
else
  fail tree.appstream "$(grep -E '^[EWIP]: ' <<<"$out" | head -n 5 | tr '\n' ';')"
fi
man=$root/usr/share/man/man6/orvanta.6.gz
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" 2>&1 >"$WORK/man.txt")
if [[ -z "$out" ]] && grep -q '^KEYS' "$WORK/man.txt" && grep -q '^EXIT STATUS' "$WORK/man.txt" &&
  grep -q '^THE REPLAY TOOL' "$WORK/man.txt"; then
  pass tree.man-page
else
  fail tree.man-page "${out:-a section is missing}"
fi
icons=$(cd "$root/usr/share/icons/hicolor" 2>/dev/null && ls -d */apps/orvanta.* | tr '\n' ' ')
want='128x128/apps/orvanta.png 16x16/apps/orvanta.png 24x24/apps/orvanta.png 256x256/apps/orvanta.png 32x32/apps/orvanta.png 48x48/apps/orvanta.png 64x64/apps/orvanta.png scalable/apps/orvanta.svg '
if [[ "$icons" == "$want" ]]; then pass tree.icons; else fail tree.icons "hicolor holds: $icons"; fi

if bash "$here/play_unpacked.sh" "$root/usr/games" "$source_dir" >"$WORK/play.log" 2>&1; then
  pass deb.plays
else
  fail deb.plays "$(grep -E 'FAIL|stderr' "$WORK/play.log" | head -n 3 | tr '\n' ';')"
fi

finish
