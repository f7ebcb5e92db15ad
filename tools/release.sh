#!/usr/bin/env bash
# Makes a release of the committed sources in dist/ (or DIST_DIR):
#   orvanta_<version>_amd64.deb           the Debian package (CPack, dependencies by dpkg-shlibdeps)
#   orvanta-<version>-windows-x64.zip     orvanta.exe (cross-built with MinGW-w64), README.txt, LICENSE.txt
#   orvanta-<version>-web.zip             orvanta.html, orvanta.js, orvanta.wasm (Emscripten), LICENSE.txt
#   orvanta-<version>.tar.gz              the source, `git archive` of HEAD
#   SHA256SUMS                            for `sha256sum -c`
# Builds in the folders ./test uses, build/, build-win/ and build-web/ (or $ORVANTA_BUILD_DIR,
# $ORVANTA_WIN_BUILD and $ORVANTA_WEB_BUILD), so after ./test the packages hold the very binaries
# the tests played.
# Installs the Debian/Ubuntu packages it needs when any is missing, like ./test.
#
# Usage: tools/release.sh [--allow-dirty] [DIST_DIR]     (from anywhere in the repository)
# Exit status: 0 made; 1 not a git checkout, or uncommitted changes (the tarball would not be the
# source of the binaries; --allow-dirty makes it anyway); 2 missing packages that could not be installed; 3 a build or
# package failed; 4 a bad command line.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
say() { echo "release: $*" >&2; }

allow_dirty=0
dist=dist
while (($#)); do
  case $1 in
    --allow-dirty) allow_dirty=1 ;;
    -*) say "unknown option $1 (usage: tools/release.sh [--allow-dirty] [DIST_DIR])"; exit 4 ;;
    *) dist=$1 ;;
  esac
  shift
done
build=${ORVANTA_BUILD_DIR:-build}
win_build=${ORVANTA_WIN_BUILD:-$build-win}
web_build=${ORVANTA_WEB_BUILD:-$build-web}

packages=(
  cmake make g++ libsdl2-dev libgl-dev git                 # the Linux build, the source tarball
  dpkg-dev file                                            # CPack's Debian package: dpkg-shlibdeps, file
  mingw-w64                                                # the Windows build
  emscripten nodejs                                        # the browser build (node runs its optimiser)
)
source tools/packages.sh
install_missing "${packages[@]}"

# The source tarball is `git archive` of HEAD: an unpacked tarball has no history to make one from.
if ! git rev-parse --verify -q HEAD >/dev/null 2>&1; then
  say "not a git checkout: a release is made from a clone of the repository"
  exit 1
fi
if [[ -n "$(git status --porcelain --untracked-files=no)" ]]; then
  if ((allow_dirty)); then
    say "uncommitted changes: the tarball holds HEAD, the binaries the working tree"
  else
    say "uncommitted changes: commit them first, or pass --allow-dirty"
    exit 1
  fi
fi

# A fresh build folder leaves the tests out (they need more packages); one that ./test made keeps them.
configure() {  # configure BUILD_DIR [CMAKE_ARGS...]
  local dir=$1
  shift
  local args=(-DCMAKE_BUILD_TYPE=Release "$@")
  [[ -f "$dir/CMakeCache.txt" ]] || args+=(-DORVANTA_TESTS=OFF)
  cmake -S . -B "$dir" "${args[@]}" >&2 && cmake --build "$dir" -j2 >&2
}
configure "$build" || { say "the Linux build failed"; exit 3; }
configure "$win_build" --toolchain cmake/mingw-w64.cmake || { say "the Windows build failed"; exit 3; }
# Emscripten's own CMake wrapper sets its toolchain; the browser build has no tests to leave out.
{ emcmake cmake -S . -B "$web_build" -DCMAKE_BUILD_TYPE=Release >&2 && cmake --build "$web_build" -j2 >&2; } ||
  { say "the browser build failed"; exit 3; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n "$version" ]] || { say "no project version in $build/CMakeCache.txt"; exit 3; }

mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT

# Each cpack works in its own staging folder; only the package itself goes to dist/.
package() {  # package BUILD_DIR FILE_NAME
  (cd "$1" && cpack -B "$staging/$2.cpack") >&2 && mv "$staging/$2.cpack/$2" "$dist/$2"
}
deb=orvanta_${version}_$(dpkg --print-architecture).deb
zip=orvanta-$version-windows-x64.zip
web_zip=orvanta-$version-web.zip
tarball=orvanta-$version.tar.gz
package "$build" "$deb" || { say "the Debian package failed"; exit 3; }
package "$win_build" "$zip" || { say "the Windows zip failed"; exit 3; }
package "$web_build" "$web_zip" || { say "the browser zip failed"; exit 3; }
git archive --format=tar.gz --prefix="orvanta-$version/" --output="$dist/$tarball" HEAD ||
  { say "git archive failed"; exit 3; }

(cd "$dist" && sha256sum "$deb" "$zip" "$web_zip" "$tarball" >SHA256SUMS)
say "made $dist: $deb, $zip, $web_zip, $tarball, SHA256SUMS"
