# shellcheck shell=bash
# What orvanta.exe carries as a Windows program: its version resource, its manifest and its icon
# read back from the file, the icon on the running window, and a second clean build that gives the
# same bytes. Sourced by run.sh, whose pass/fail, $exe, $source_dir, $win_build, $WORK and
# $window_id it uses; owns nothing else.

# The version the build was configured with, from project() in CMakeLists.txt.
project_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win_build/CMakeCache.txt"
}

check_version_resource() {
  local version copyright got want
  version=$(project_version)
  copyright=$(head -n 1 "$source_dir/LICENSE")
  if ! wrestool -x --raw --type=16 "$exe" >"$WORK/version.res" 2>"$WORK/wrestool.err" || [[ ! -s "$WORK/version.res" ]]; then
    fail resources.version "no version resource: $(head -c 200 "$WORK/wrestool.err")"
    return
  fi
  got=$(python3 "$here/exe_resources.py" version "$WORK/version.res" |
    grep -E '^(ProductName|FileDescription|FileVersion|ProductVersion|FileVersion#|ProductVersion#|LegalCopyright)=')
  want=$(printf '%s\n' "FileDescription=Orvanta arcade game" "FileVersion=$version" "FileVersion#=$version.0" \
    "LegalCopyright=$copyright" "ProductName=Orvanta" "ProductVersion=$version" "ProductVersion#=$version.0")
  if [[ -n "$version" && "$got" == "$want" ]]; then
    pass resources.version
  else
    fail resources.version "read back: $(tr '\n' ';' <<<"$got") expected: $(tr '\n' ';' <<<"$want")"
  fi
}

check_manifest() {
  local got want
  if ! wrestool -x --raw --type=24 --name=1 "$exe" >"$WORK/manifest.xml" 2>/dev/null || [[ ! -s "$WORK/manifest.xml" ]]; then
    fail resources.manifest "no manifest resource (type 24, id 1)"
    return
  fi
  got=$(python3 "$here/exe_resources.py" manifest "$WORK/manifest.xml" 2>&1 | sort)
  want=$(sort <<'LIST'
level=asInvoker uiAccess=false
supportedOS={35138b9a-5d96-4fbd-8e2d-a2440225f93a}
supportedOS={4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}
supportedOS={1f676c76-80e1-4239-95bb-83d0f6d0da78}
supportedOS={8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}
dpiAware=true/pm
dpiAwareness=PerMonitorV2, PerMonitor
LIST
)
  if [[ "$got" == "$want" ]]; then
    pass resources.manifest
  else
    fail resources.manifest "read back: $(tr '\n' ';' <<<"$got")"
  fi
}

# The icon Explorer shows is the exe's first icon group: every size Windows draws, 16 to 256.
check_icon_resource() {
  local sizes
  wrestool -x --type=14 "$exe" >"$WORK/exe.ico" 2>/dev/null
  sizes=$(icotool -l "$WORK/exe.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' | tr '\n' ' ')
  if [[ "$sizes" == "16x16 20x20 24x24 32x32 40x40 48x48 64x64 256x256 " ]]; then
    pass resources.icon
  else
    fail resources.icon "icon sizes in the exe: ${sizes:-none}"
  fi
}

# Wine hands the class's icons (hIcon, hIconSm) to the window manager as _NET_WM_ICON, one image
# per size; they must be the drawings made for 32 and 16 pixels, not Wine's default icon. (Another
# Windows process cannot ask: Wine answers GetClassLongPtr(GCLP_HICON) across processes with 0.)
check_window_icons() {
  local size result
  xprop -id "$window_id" -f _NET_WM_ICON 32c _NET_WM_ICON >"$WORK/net_wm_icon.txt" 2>&1
  for size in 32 16; do
    convert "$source_dir/assets/icon/orvanta-$size.png" -depth 8 "rgba:$WORK/icon-$size.rgba"
  done
  result=$(python3 "$here/exe_resources.py" icons "$WORK/net_wm_icon.txt" "32:$WORK/icon-32.rgba" "16:$WORK/icon-16.rgba")
  if [[ "$result" == $'32 x 32 same\n16 x 16 same' ]]; then
    pass window.icons
  else
    fail window.icons "$(tr '\n' ';' <<<"$result")"
  fi
}

# A second build of the same sources from scratch, in another folder, must give the same bytes:
# no time stamp, no path of the build folder in the exe.
check_reproducible() {
  local again=$WORK/build-again
  if ! cmake -S "$source_dir" -B "$again" --toolchain "$source_dir/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >"$WORK/again.log" 2>&1 || ! cmake --build "$again" -j2 >>"$WORK/again.log" 2>&1; then
    fail reproducible "the second build failed: $(tail -n 3 "$WORK/again.log")"
  elif cmp -s "$exe" "$again/orvanta.exe"; then
    pass reproducible
    echo "  sha256 $(sha256sum <"$exe" | cut -c1-16)… for both builds"
  else
    fail reproducible "two builds differ: $(cmp "$exe" "$again/orvanta.exe" | head -c 200)"
  fi
  rm -rf "$again"
}

check_exe_resources() {
  check_version_resource
  check_manifest
  check_icon_resource
}
