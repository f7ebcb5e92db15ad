#!/usr/bin/env bash
# The release as players get it: tools/release.sh run into a scratch folder on the builds ./test
# made, then the Debian package (lintian, its fields, its hardening, its installed tree, the game
# played from its unpacked files), the Windows zip (its three files, CRLF text, the exe the Wine
# checks played, its header's hardening bits), the browser's zip (its six files, the page the browser checks played), where a
# player reports a bug, the source tarball and SHA256SUMS; and, from a clean tree, a second release
# of HEAD from a clone at another path with its own builds, every file the same bytes, and the tag
# `release.sh --tag` makes. The unpacked package is the installed tree (CPack installs with DESTDIR
# into it). Prints PASS/FAIL lines like tests/wine/run.sh.
#
#   bash tests/release/run.sh BUILD_ROOT SOURCE_DIR
#
# BUILD_ROOT is the Linux build; the Windows one is BUILD_ROOT-win (or $ORVANTA_WIN_BUILD), as for
# tests/wine/run.sh, the browser's BUILD_ROOT-web (or $ORVANTA_WEB_BUILD), as for tests/web; ctest
# runs this as the entry release.checks after wine.build and web.build have made them.
# Outside a git checkout (an unpacked source tarball) the packages are made with
# `release.sh --packages-only` and checked all the same; only what needs git history is left out,
# and said to be in one line: the source tarball, the second release and the tag.
# Exit status 0 when every check passed, 1 otherwise, 2 for wrong arguments.
set -uo pipefail
if (($# != 2)); then
  echo "usage: bash tests/release/run.sh BUILD_ROOT SOURCE_DIR" >&2
  exit 2
fi
build_root=$(realpath "$1")
source_dir=$(realpath "$2")
win_build=${ORVANTA_WIN_BUILD:-$build_root-win}
web_build=${ORVANTA_WEB_BUILD:-$build_root-web}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

CHECK_SUITE=release
# shellcheck source=../checks.sh
source "$here/../checks.sh"

if [[ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" == "$source_dir" ]] &&
  git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null 2>&1; then
  history=1
  release_option=--allow-dirty
else
  history=0
  release_option=--packages-only
  skip history "not a git checkout: left out the source tarball, the second release compared with this one and the tag, which need git history"
fi
dist=$WORK/dist
if ! (cd "$source_dir" && ORVANTA_BUILD_DIR=$build_root ORVANTA_WIN_BUILD=$win_build ORVANTA_WEB_BUILD=$web_build \
  tools/release.sh "$release_option" "$dist") >"$WORK/release.log" 2>&1; then
  fail made "tools/release.sh $release_option failed: $(tail -n 5 "$WORK/release.log")"
  finish
fi
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build_root/CMakeCache.txt"; }
version=$(cached CMAKE_PROJECT_VERSION)
deb=$dist/orvanta_${version}_$(dpkg --print-architecture).deb
zip=$dist/orvanta-$version-windows-x64.zip
web_zip=$dist/orvanta-$version-web.zip
tarball=$dist/orvanta-$version.tar.gz
packages=("$deb" "$zip" "$web_zip")
((history)) && packages+=("$tarball")
made=$(cd "$dist" && ls | sort | tr '\n' ' ')
want=$(printf '%s\n' "${packages[@]##*/}" SHA256SUMS | sort | tr '\n' ' ')
if [[ "$made" == "$want" ]]; then pass made; else fail made "dist holds: $made; expected: $want"; fi

# While any of the project's addresses is still a placeholder, the release says so in one line.
invalid=0
for name in ORVANTA_HOMEPAGE ORVANTA_BUGTRACKER ORVANTA_REPOSITORY_URL ORVANTA_MAINTAINER; do
  [[ "$(cached $name)" == *.invalid* ]] && invalid=1
done
warnings=$(grep -c '^release: warning: .invalid placeholders' "$WORK/release.log")
if ((warnings == invalid)); then
  pass placeholder-warning
else
  fail placeholder-warning "$warnings warning line(s), expected $invalid: $(grep placeholder "$WORK/release.log" | head -n 2)"
fi

# --- SHA256SUMS and the source ------------------------------------------------------------------

if (cd "$dist" && sha256sum --quiet -c SHA256SUMS) >"$WORK/sums.log" 2>&1 &&
  [[ $(wc -l <"$dist/SHA256SUMS") == "${#packages[@]}" ]]; then
  pass sha256sums
else
  fail sha256sums "$(head -c 300 "$WORK/sums.log")"
fi
if ((history)); then
  tar -tvzf "$tarball" >"$WORK/tarball.txt" 2>&1
  if grep -qE "^-rw-r--r-- root/root .* orvanta-$version/CMakeLists.txt$" "$WORK/tarball.txt"; then
    pass tarball
  else
    fail tarball "no orvanta-$version/CMakeLists.txt of mode 644 owned by root in $(basename "$tarball")"
  fi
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
# The exe's hardening as its header states it (DllCharacteristics): ASLR (DYNAMIC_BASE 0x40) with
# a 64-bit range (HIGH_ENTROPY_VA 0x20), which needs the relocations to be there, and DEP
# (NX_COMPAT 0x100). Control-flow guard (0x4000) is the Visual Studio build's alone.
hardening=$(python3 - "$WORK/zipped.exe" <<'PY' 2>&1
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
if data[pe:pe + 4] != b"PE\0\0":
    sys.exit("no PE header")
optional = pe + 24
magic = struct.unpack_from("<H", data, optional)[0]
flags = struct.unpack_from("<H", data, optional + 70)[0]
directories = optional + (112 if magic == 0x20B else 96)
relocations = struct.unpack_from("<II", data, directories + 5 * 8)[1]
wanted = {"HIGH_ENTROPY_VA": 0x20, "DYNAMIC_BASE": 0x40, "NX_COMPAT": 0x100}
missing = [name for name, bit in wanted.items() if not flags & bit]
if relocations == 0:
    missing.append("relocations")
print("DllCharacteristics 0x%04x" % flags, "lacks " + " ".join(missing) if missing else "has " + " ".join(wanted))
PY
)
if [[ "$hardening" == *" has "* ]]; then
  pass zip.exe-hardened
  echo "  $hardening"
else
  fail zip.exe-hardened "$hardening"
fi

# --- The browser's zip -------------------------------------------------------------------------

# The site's files are those the browser checks played, with the licence and the README that says
# the page needs a web server beside them.
site_files=(index.html orvanta-page.js orvanta-words.js orvanta-share.js orvanta-fit.js orvanta.js orvanta.wasm
  orvanta.webmanifest orvanta-192.png orvanta-512.png orvanta-worker.js)
web_names=$(python3 -c 'import sys, zipfile; print(" ".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$web_zip" 2>&1)
wanted_names=$(printf '%s\n' LICENSE.txt README.txt "${site_files[@]}" | LC_ALL=C sort | tr '\n' ' ')
if [[ "$web_names " == "$wanted_names" ]]; then
  pass web-zip.files
else
  fail web-zip.files "$web_names"
fi
if unzip -p "$web_zip" README.txt 2>/dev/null | grep -q 'python3 -m http.server'; then
  pass web-zip.readme-says-serve-it
else
  fail web-zip.readme-says-serve-it "README.txt does not give python3 -m http.server"
fi
same=1
for name in "${site_files[@]}"; do
  unzip -p "$web_zip" "$name" >"$WORK/web-$name" 2>/dev/null && cmp -s "$WORK/web-$name" "$web_build/site/$name" || same=0
done
if ((same)); then pass web-zip.page-is-the-tested-one; else fail web-zip.page-is-the-tested-one "the zip's page differs from $web_build's"; fi

# --- The Debian package -------------------------------------------------------------------------

# No error or warning, and among the pedantic and informational tags none of hardening or of what
# a packaged binary should not carry.
lintian --pedantic -I --fail-on error,warning --no-tag-display-limit "$deb" >"$WORK/lintian.log" 2>&1
status=$?
if ((status == 0)) && ! grep -qE '^[EW]: |hardening-|binary-has-unneeded-section' "$WORK/lintian.log"; then
  pass deb.lintian
else
  fail deb.lintian "status $status: $(grep -E '^[EWIP]: ' "$WORK/lintian.log" | head -n 5 | tr '\n' ';')"
fi
field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
if [[ "$(field Package) $(field Version) $(field Section)" == "orvanta $version games" ]] &&
  [[ "$(field Homepage)" == "$(cached ORVANTA_HOMEPAGE)" && "$(field Maintainer)" == "$(cached ORVANTA_MAINTAINER)" ]] &&
  grep -q 'libsdl2-2\.0-0' <<<"$depends" && grep -q 'libc6 (>= ' <<<"$depends" &&
  grep -qE '(^|, )libgl1(,|$| )' <<<"$depends" && grep -qE '(^|, )libegl1( |,|$)' <<<"$depends" &&
  grep -qE '(^|, )zlib1g( |,|$)' <<<"$depends"; then
  pass deb.control
  echo "  Depends: $depends"
else
  fail deb.control "Package $(field Package), Version $(field Version), Section $(field Section), Homepage $(field Homepage), Maintainer $(field Maintainer), Depends: $depends"
fi

root=$WORK/root
dpkg -x "$deb" "$root"

# The game and the replay tool as installed: position-independent executables whose relocations
# are read-only and bound at start-up (full RELRO), with the stack protector and glibc's checked
# functions in them.
game=$root/usr/games/orvanta
replay=$root/usr/games/orvanta-replay
missing=()
for binary in "$game" "$replay"; do
  readelf -hdlW --dyn-syms "$binary" >"$WORK/readelf.txt" 2>&1
  name=${binary#"$root"/}
  grep -qE 'Type: +DYN' "$WORK/readelf.txt" || missing+=("$name: PIE")
  grep -q 'GNU_RELRO' "$WORK/readelf.txt" || missing+=("$name: GNU_RELRO")
  grep -qE '\(BIND_NOW\)|\(FLAGS\).*BIND_NOW' "$WORK/readelf.txt" || missing+=("$name: BIND_NOW")
  grep -q '__stack_chk_fail' "$WORK/readelf.txt" || missing+=("$name: __stack_chk_fail")
  grep -qE '__[a-z]+_chk@' "$WORK/readelf.txt" || missing+=("$name: a checked function (__*_chk)")
  grep -q '\.comment' <(readelf -SW "$binary" 2>&1) && missing+=("$name: no .comment")
done
if ((${#missing[@]} == 0)); then
  pass deb.hardened
  echo "  $(grep -E 'BIND_NOW' "$WORK/readelf.txt" | head -n 1 | tr -s ' ')"
else
  fail deb.hardened "lacking: ${missing[*]}"
fi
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
# Rendered without hyphens or justification, so the text checks below read whole words.
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --nh --nj --warnings -l "$man" 2>&1 >"$WORK/man.txt")
if [[ -z "$out" ]] && grep -q '^KEYS' "$WORK/man.txt" && grep -q '^EXIT STATUS' "$WORK/man.txt" &&
  grep -q '^THE REPLAY TOOL' "$WORK/man.txt" && grep -q '^REPORTING BUGS' "$WORK/man.txt"; then
  pass tree.man-page
else
  fail tree.man-page "${out:-a section is missing}"
fi
# The replay tool's page renders cleanly and names every option its --help gives and every exit
# status; the game's page, the tool's and the player's page tell how to record, watch and check a game.
replay_man=$root/usr/share/man/man6/orvanta-replay.6.gz
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --nh --nj --warnings -l "$replay_man" 2>&1 >"$WORK/replay-man.txt")
unnamed=()
for option in $("$replay" --help 2>/dev/null | grep -oE '^  --[a-z]+'); do
  grep -qE -- "^ +$option( |$)" "$WORK/replay-man.txt" || unnamed+=("$option")
done
for status in 0 1 2 3 4 5 6; do
  sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$WORK/replay-man.txt" | grep -qE "^ +$status( |$)" || unnamed+=("status $status")
done
for page in "$WORK/man.txt" "$WORK/replay-man.txt" "$root/usr/share/doc/orvanta/README"; do
  for how in 'orvanta --record' 'orvanta game.orvanta-game' 'orvanta-replay game.orvanta-game'; do
    tr -s ' \n' ' ' <"$page" | grep -qF -- "$how" || unnamed+=("'$how' in ${page#"$WORK"/}")
  done
done
if [[ -x "$replay" && -z "$out" ]] && ((${#unnamed[@]} == 0)) && grep -q '^SYNOPSIS' "$WORK/replay-man.txt"; then
  pass tree.replay-tool
else
  fail tree.replay-tool "${out:-}$([[ -x "$replay" ]] || echo " no usr/games/orvanta-replay;") not in the pages: ${unnamed[*]}"
fi
# The replay tool as unpacked passes the corpus's recordings and refuses one altered, by their
# statuses.
sed '/^120 checkpoint /s/"bat":[0-9]*/"bat":7/' "$source_dir/tests/replay_corpus/played_on_linux.rec" >"$WORK/altered.rec"
unchecked=()
while read -r want file; do
  "$replay" "$file" >/dev/null 2>"$WORK/replay.err"
  status=$?
  [[ $status == "$want" ]] || unchecked+=("${file##*/}: status $status, not $want ($(head -c 200 "$WORK/replay.err"))")
done <<EOF
0 $source_dir/tests/replay_corpus/played_on_linux.rec
0 $source_dir/tests/replay_corpus/played_on_windows.rec
5 $WORK/altered.rec
EOF
if ((${#unchecked[@]} == 0)); then pass deb.replay-checks; else fail deb.replay-checks "${unchecked[*]}"; fi
# The tests' changed rule is not in the packaged tool: asked for it, it still plays by the game's
# rules, and the recording (which loses balls) passes.
ORVANTA_REPLAY_CHANGED_RULE=lost-ball-costs-two "$replay" "$source_dir/tests/replay_corpus/played_on_linux.rec" \
  >/dev/null 2>"$WORK/replay.err"
status=$?
if ((status == 0)); then pass deb.replay-rules-fixed
else fail deb.replay-rules-fixed "status $status with a changed rule asked for: $(head -c 200 "$WORK/replay.err")"; fi
icons=$(cd "$root/usr/share/icons/hicolor" 2>/dev/null && ls -d */apps/orvanta.* | tr '\n' ' ')
want='128x128/apps/orvanta.png 16x16/apps/orvanta.png 24x24/apps/orvanta.png 256x256/apps/orvanta.png 32x32/apps/orvanta.png 48x48/apps/orvanta.png 64x64/apps/orvanta.png scalable/apps/orvanta.svg '
if [[ "$icons" == "$want" ]]; then pass tree.icons; else fail tree.icons "hicolor holds: $icons"; fi

# Every page a player reads names the bug tracker, with what to say; AppStream names it and the
# home page for software centres.
bugtracker=$(cached ORVANTA_BUGTRACKER)
unzip -p "$zip" README.txt >"$WORK/README.txt" 2>/dev/null
unreported=()
while read -r file pattern; do
  tr -s ' \r\n' ' ' <"$file" | grep -qF -- "${pattern//@BUGTRACKER@/$bugtracker}" || unreported+=("${file#"$WORK"/}: $pattern")
done <<EOF
$WORK/man.txt Report a bug at ⟨@BUGTRACKER@⟩. Say what orvanta --version prints
$root/usr/share/doc/orvanta/README Report a bug at @BUGTRACKER@ and say what "orvanta --version" prints
$WORK/README.txt Report a bug at @BUGTRACKER@ and say what "orvanta.exe --version" prints
$metainfo <url type="bugtracker">@BUGTRACKER@</url>
$metainfo <url type="homepage">$(cached ORVANTA_HOMEPAGE)</url>
EOF
if ((${#unreported[@]} == 0)); then pass tree.reporting; else fail tree.reporting "not found: ${unreported[*]}"; fi

if bash "$here/play_unpacked.sh" "$root/usr/games" "$source_dir" >"$WORK/play.log" 2>&1; then
  pass deb.plays
else
  fail deb.plays "$(grep -E 'FAIL|stderr' "$WORK/play.log" | head -n 3 | tr '\n' ';')"
fi

# --- A second release of HEAD, and its tag --------------------------------------------------------

# A clone of HEAD at another path makes its own builds and release, with --tag; every file of the
# two dist/ folders must be the same bytes. Made only from a clean tree: with uncommitted changes
# the first release's binaries are not HEAD's, so there is nothing to compare them with.
second_release() {
  local clone=$WORK/second/orvanta-clone
  git clone -q --no-tags --no-hardlinks "$source_dir" "$clone" && git -C "$clone" checkout -q --detach "$head" || return 1
  # An annotated tag needs a tagger; a machine with no git identity gets the check's own, in the clone.
  git -C "$clone" config user.name >/dev/null || git -C "$clone" config user.name "Orvanta release check"
  git -C "$clone" config user.email >/dev/null || git -C "$clone" config user.email "release-check@orvanta.invalid"
  local start=$SECONDS
  (cd "$clone" && env -u ORVANTA_BUILD_DIR -u ORVANTA_WIN_BUILD -u ORVANTA_WEB_BUILD \
    tools/release.sh --tag "$WORK/dist2") >"$WORK/release2.log" 2>&1 || return 1
  echo "  the second release, three builds from nothing and the packages, took $((SECONDS - start)) s"
}
# Each case: what is done to the clone first, release.sh's options, its status and its one line.
# Every refusal comes before a build, so the table costs seconds.
refusals() {
  local clone=$WORK/second/orvanta-clone setup options want_status line out status
  while IFS='|' read -r setup options want_status line; do
    eval "$setup"
    out=$(cd "$clone" && tools/release.sh $options "$WORK/dist3" 2>&1)
    status=$?
    [[ $status == "$want_status" ]] && grep -qxF "release: $line" <<<"$out" ||
      echo "after '$setup', release.sh $options: status $status, $(tail -n 1 <<<"$out");"
  done <<EOF
true|--tag|1|the tag v$version is already there: a new release needs a new version (docs/releasing.md)
true|--tag --allow-dirty|4|--allow-dirty goes with no other option (usage: tools/release.sh [--allow-dirty | --tag | --packages-only] [DIST_DIR])
true|--tagged|4|unknown option --tagged (usage: tools/release.sh [--allow-dirty | --tag | --packages-only] [DIST_DIR])
echo >>"$clone/README.md"|--tag|1|uncommitted changes: commit them before tagging
true||1|uncommitted changes: commit them first, or pass --allow-dirty
EOF
}
if ((history)); then
  head=$(git -C "$source_dir" rev-parse HEAD)
  if [[ -n "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ]]; then
    skip reproducible "uncommitted changes: left out the second release compared with this one and the tag (commit, then run again)"
  elif ! second_release; then
    fail reproducible "the second release failed: $(tail -n 5 "$WORK/release2.log" 2>/dev/null)"
  else
    differ=$(diff <(cd "$dist" && sha256sum -- *) <(cd "$WORK/dist2" && sha256sum -- *) | grep '^[<>]' | tr '\n' ';')
    if [[ -z "$differ" ]]; then
      pass reproducible
      sed 's/^/  /' "$dist/SHA256SUMS"
    else
      fail reproducible "the two releases of $head differ: $differ"
    fi
    clone=$WORK/second/orvanta-clone
    tagged="$(git -C "$clone" cat-file -t "v$version" 2>&1) $(git -C "$clone" rev-parse "v$version^{commit}" 2>&1)"
    if [[ "$tagged" == "tag $head" ]]; then pass tag; else fail tag "v$version in the clone: $tagged, not an annotated tag on $head"; fi
    out=$(refusals)
    if [[ -z "$out" ]]; then pass refusals; else fail refusals "$out"; fi
  fi
fi

finish
