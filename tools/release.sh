#!/usr/bin/env bash
# Makes a release of the committed sources in dist/ (or DIST_DIR):
#   orvanta_<version>_amd64.deb           the Debian package: the game and orvanta-replay (CPack,
#                                         dependencies by dpkg-shlibdeps)
#   orvanta-<version>-windows-x64.zip     orvanta.exe (cross-built with MinGW-w64), README.txt, LICENSE.txt
#   orvanta-<version>-web.zip             the site (index.html, its scripts, orvanta.js, orvanta.wasm (Emscripten), the manifest, its icons, the worker), LICENSE.txt, README.txt
#   orvanta-<version>.tar.gz              the source, `git archive` of HEAD
#   SHA256SUMS                            for `sha256sum -c`
# Builds in the folders ./test uses, build/, build-win/ and build-web/ (or $ORVANTA_BUILD_DIR,
# $ORVANTA_WIN_BUILD and $ORVANTA_WEB_BUILD), so after ./test the packages hold the very binaries
# the tests played.
# The files are reproducible: every time in them is SOURCE_DATE_EPOCH, which this sets to HEAD's
# commit time, and owners, order and compression are fixed, so two releases of one commit, in any
# two folders, are the same bytes. Warns in one line while the project's addresses
# (CMakeLists.txt) are still the .invalid placeholders.
# Installs the Debian/Ubuntu packages it needs when any is missing, like ./test.
#
# Usage: tools/release.sh [--allow-dirty | --tag | --packages-only] [DIST_DIR]   (from anywhere in the repository)
#   --allow-dirty    make it from a tree with uncommitted changes: the tarball holds HEAD, the
#                    binaries the working tree
#   --tag            then mark HEAD with the annotated tag v<version>, the tag the AppStream
#                    screenshot's address names
#   --packages-only  the .deb and the two zips with their SHA256SUMS, no tarball: needs no git, so it
#                    works in an unpacked source tarball, where the files' time (git archive gave them
#                    all the commit time) stands in for HEAD's
# Exit status: 0 made; 1 not a git checkout (without --packages-only), uncommitted changes (the
# tarball would not be the source of the binaries; --allow-dirty makes it anyway), or with --tag
# uncommitted changes or a tag v<version> that is already there; 2 missing packages that could
# not be installed; 3 a build, a package or the tag failed; 4 a bad command line.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
say() { echo "release: $*" >&2; }

usage="usage: tools/release.sh [--allow-dirty | --tag | --packages-only] [DIST_DIR]"
mode=release
dist=dist
while (($#)); do
  case $1 in
    --allow-dirty | --tag | --packages-only)
      [[ $mode == release ]] || { say "$1 goes with no other option ($usage)"; exit 4; }
      mode=${1#--} ;;
    -*) say "unknown option $1 ($usage)"; exit 4 ;;
    *) dist=$1 ;;
  esac
  shift
done
build=${ORVANTA_BUILD_DIR:-build}
win_build=${ORVANTA_WIN_BUILD:-$build-win}
web_build=${ORVANTA_WEB_BUILD:-$build-web}

packages=(
  cmake make g++ libsdl2-dev libgl-dev git                 # the Linux build, the source tarball
  libegl-dev zlib1g-dev                                    # the replay tool, which the .deb carries
  dpkg-dev file                                            # CPack's Debian package: dpkg-shlibdeps, file
  mingw-w64                                                # the Windows build
  emscripten nodejs                                        # the browser build (node runs its optimiser)
)
source tools/packages.sh
install_missing "${packages[@]}"

# The source tarball is `git archive` of HEAD: an unpacked tarball has no history to make one from,
# and one unpacked inside another repository must not take that one's.
if [[ "$(git rev-parse --show-toplevel 2>/dev/null)" == "$(pwd -P)" ]] && git rev-parse --verify -q HEAD >/dev/null 2>&1; then
  export SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
elif [[ $mode == packages-only ]]; then
  export SOURCE_DATE_EPOCH=$(stat -c %Y CMakeLists.txt)
else
  say "not a git checkout: a release is made from a clone of the repository (or pass --packages-only)"
  exit 1
fi
if [[ $mode != packages-only && -n "$(git status --porcelain --untracked-files=no)" ]]; then
  case $mode in
    allow-dirty) say "uncommitted changes: the tarball holds HEAD, the binaries the working tree" ;;
    tag) say "uncommitted changes: commit them before tagging"; exit 1 ;;
    *) say "uncommitted changes: commit them first, or pass --allow-dirty"; exit 1 ;;
  esac
fi

# A fresh build folder leaves the tests out (they need more packages); one that ./test made keeps them.
configure() {  # configure BUILD_DIR [CMAKE_ARGS...]
  local dir=$1
  shift
  local args=(-DCMAKE_BUILD_TYPE=Release "$@")
  [[ -f "$dir/CMakeCache.txt" ]] || args+=(-DORVANTA_TESTS=OFF)
  cmake -S . -B "$dir" "${args[@]}" >&2
}
# The .deb carries the replay tool, whatever a build folder ./play made says.
configure "$build" -DORVANTA_REPLAY_TOOL=ON || { say "the Linux build failed"; exit 3; }
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cached CMAKE_PROJECT_VERSION)
[[ -n "$version" ]] || { say "no project version in $build/CMakeCache.txt"; exit 3; }
tag=v$version
if [[ $mode == tag ]] && git rev-parse -q --verify "refs/tags/$tag" >/dev/null; then
  say "the tag $tag is already there: a new release needs a new version (docs/releasing.md)"
  exit 1
fi
placeholders=()
for name in ORVANTA_HOMEPAGE ORVANTA_BUGTRACKER ORVANTA_REPOSITORY_URL ORVANTA_MAINTAINER; do
  [[ "$(cached $name)" =~ \.invalid([/>:]|$) ]] && placeholders+=("$name")
done
((${#placeholders[@]} == 0)) ||
  say "warning: .invalid placeholders still in ${placeholders[*]}: the packages name no real home, bug tracker or maintainer (set them with cmake -D once the project has a home)"

{ cmake --build "$build" -j2 >&2; } || { say "the Linux build failed"; exit 3; }
{ configure "$win_build" --toolchain cmake/mingw-w64.cmake && cmake --build "$win_build" -j2 >&2; } ||
  { say "the Windows build failed"; exit 3; }
# Emscripten's own CMake wrapper sets its toolchain; the browser build has no tests to leave out.
{ emcmake cmake -S . -B "$web_build" -DCMAKE_BUILD_TYPE=Release >&2 && cmake --build "$web_build" -j2 >&2; } ||
  { say "the browser build failed"; exit 3; }

mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT

# Each cpack works in its own staging folder; only the package itself goes to dist/. CPack dates
# every file SOURCE_DATE_EPOCH; a zip also gets the maker's ids and time zone, which fixed_zip.py
# takes out.
package() {  # package BUILD_DIR FILE_NAME
  (cd "$1" && cpack -B "$staging/$2.cpack") >&2 && mv "$staging/$2.cpack/$2" "$dist/$2"
}
deb=orvanta_${version}_$(dpkg --print-architecture).deb
zip=orvanta-$version-windows-x64.zip
web_zip=orvanta-$version-web.zip
tarball=orvanta-$version.tar.gz
package "$build" "$deb" || { say "the Debian package failed"; exit 3; }
{ package "$win_build" "$zip" && tools/fixed_zip.py "$dist/$zip"; } || { say "the Windows zip failed"; exit 3; }
{ package "$web_build" "$web_zip" && tools/fixed_zip.py "$dist/$web_zip"; } || { say "the browser zip failed"; exit 3; }
made=("$deb" "$zip" "$web_zip")
if [[ $mode != packages-only ]]; then
  # git dates every file HEAD's commit time and owns it by root; its modes follow tar.umask and
  # its text core.autocrlf, which are set here so no one's git settings change the bytes; gzip -n
  # leaves the name and time out of its header.
  git -c tar.umask=0022 -c core.autocrlf=false archive --format=tar --prefix="orvanta-$version/" HEAD |
    gzip -9n >"$dist/$tarball" || { say "git archive failed"; exit 3; }
  made+=("$tarball")
fi

(cd "$dist" && sha256sum "${made[@]}" >SHA256SUMS)
if [[ $mode == tag ]]; then
  git tag -a "$tag" -m "Orvanta $version" HEAD || { say "git tag $tag failed"; exit 3; }
  say "tagged HEAD $tag (git push origin $tag publishes it)"
fi
say "made $dist: ${made[*]}, SHA256SUMS"
