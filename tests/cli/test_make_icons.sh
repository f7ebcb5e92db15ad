#!/usr/bin/env bash
# The icon files are what assets/icon/orvanta.svg makes: tools/make_icons.sh regenerates them
# into a scratch folder, and every file there must show what the committed one shows. A drawing
# changed without running the generator fails here, naming the files that are out of date.
# $1: the source directory. Needs rsvg-convert, icotool and ImageMagick (./test installs them).
set -u
source_dir=$1
CHECK_SUITE=icons CHECK_NAME=generator
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if ! bash "$source_dir/tools/make_icons.sh" "$work/made" >"$work/make.log" 2>&1; then
  stop "tools/make_icons.sh failed: $(tail -n 3 "$work/make.log")"
fi

# PNGs are compared by their decoded pixels (as PAM: size, channels and every sample), not by
# their bytes: the same pixels come out of another zlib or ImageMagick build compressed
# differently, which would fail a byte comparison though the icon is the same.
pixels() { convert "$1" -depth 8 "pam:$2" 2>>"$work/convert.log"; }
same_pixels() {  # same_pixels COMMITTED MADE NAME
  if ! pixels "$1" "$work/committed.pam" || ! pixels "$2" "$work/made.pam"; then
    fail "$3: cannot be decoded: $(tail -n 1 "$work/convert.log")"
  elif ! cmp -s "$work/committed.pam" "$work/made.pam"; then
    fail "$3 is not what assets/icon/orvanta.svg makes: run tools/make_icons.sh"
  fi
}

for size in 16 24 32 48 64 128 192 256 512; do
  name=assets/icon/orvanta-$size.png
  same_pixels "$source_dir/$name" "$work/made/$name" "$name"
done

# The .ico: the same images at the same sizes and depths, each with the same pixels.
ico=assets/icon/orvanta.ico
mkdir -p "$work/committed-ico" "$work/made-ico"
icotool -l "$source_dir/$ico" >"$work/committed-ico.txt" 2>&1
icotool -l "$work/made/$ico" >"$work/made-ico.txt" 2>&1
if ! cmp -s "$work/committed-ico.txt" "$work/made-ico.txt"; then
  fail "$ico holds other images than assets/icon/orvanta.svg makes ($(tr '\n' ';' <"$work/committed-ico.txt")): run tools/make_icons.sh"
else
  icotool -x -o "$work/committed-ico" "$source_dir/$ico" && icotool -x -o "$work/made-ico" "$work/made/$ico" ||
    fail "$ico: icotool cannot take it apart"
  images=0
  for image in "$work/made-ico"/*.png; do
    [[ -f "$image" ]] || continue
    images=$((images + 1))
    same_pixels "$work/committed-ico/$(basename "$image")" "$image" "$ico ($(basename "$image"))"
  done
  ((images == 8)) || fail "$ico: $images images taken out of it, not 8"
fi

# The header is text written from the pixels by the generator itself: its bytes are compared.
header=app/platform/sdl/icon_pixels.gen.h
cmp -s "$source_dir/$header" "$work/made/$header" ||
  fail "$header is not what assets/icon/orvanta.svg makes: run tools/make_icons.sh"

finish
