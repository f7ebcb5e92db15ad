#!/usr/bin/env bash
# The font generator: the compiled-in font is exactly what the glyph table makes, and a table
# that is not well formed gives status 1, one line on stderr naming the line, nothing on stdout.
# $1: the source directory.
set -u
source_dir=$1
make_font="$source_dir/tools/make_font.py"
table="$source_dir/tools/font.txt"
CHECK_SUITE=font CHECK_NAME=generator
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

python3 "$make_font" >"$work/font.cpp" 2>"$work/err" || fail "the table did not make a font: $(cat "$work/err")"
cmp -s "$work/font.cpp" "$source_dir/draw/internal/font.gen.cpp" ||
  fail "draw/internal/font.gen.cpp is not what tools/font.txt makes: run tools/make_font.py > draw/internal/font.gen.cpp"

# Each bad table: a sed edit of the real one, and the text its message must hold.
# The glyph of 'A' starts at line $a (its header); the table's last line is its last glyph row.
a=$(grep -n '^65 A$' "$table" | cut -d: -f1)
cases=(
  "$((a + 1))s/.*/.###.../|line $((a + 1)):"        # a row of 7
  "$((a + 2))s/.*/..O.O.../|line $((a + 2)):"       # a row with another character
  "${a}s/.*/65 B/|line $a:"                         # the header names the wrong character
  "${a},$((a + 9))d|header '65 A', found '66 B'"    # 'A' left out: 'B' comes where 'A' should
  "\$d|the last glyph has 8 rows"                   # the table ends one row short
  "\$a 128 x|more than the 96 glyphs"               # one glyph too many
)
for case in "${cases[@]}"; do
  edit=${case%%|*}
  want=${case#*|}
  sed -e "$edit" "$table" >"$work/bad.txt"
  python3 "$make_font" "$work/bad.txt" >"$work/out" 2>"$work/err"; status=$?
  [ $status -eq 1 ] || fail "'$edit': status $status"
  [ -s "$work/out" ] && fail "'$edit': wrote to stdout"
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF "$want" "$work/err" || fail "'$edit': message $(cat "$work/err")"
done

python3 "$make_font" "$work/no-such-table" >"$work/out" 2>"$work/err"; status=$?
[ $status -eq 1 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" -eq 1 ] ||
  fail "a missing table: status $status, message $(cat "$work/err")"

finish
