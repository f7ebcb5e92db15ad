#!/usr/bin/env bash
# The replay tool as a user runs it: its output lines, its errors and its exit statuses.
# $1: the orvanta-replay executable.
set -u
replay=$1
CHECK_SUITE=replay CHECK_NAME=cli
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The first frame, exactly.
out=$("$replay" --frames 1 </dev/null)
want='{"frame":1,"score":0,"level":1,"lives":3,"bat":345,"ball":[380,400,0,7,0],"bricks":70,"angle":0.1,"end":null}'
[ "$out" = "$want" ] || fail "frame 1 line: $out"

# Enter launches; the first bounce shows the shortest float text; Escape ends with status 0.
printf '1.3 down 13\n2 up 13\n30 down 27\n' >"$work/script"
"$replay" "$work/script" >"$work/out"; status=$?
[ $status -eq 0 ] || fail "escape run status $status"
[ "$(wc -l <"$work/out")" -eq 30 ] || fail "escape run printed $(wc -l <"$work/out") lines"
grep -q '^{"frame":24,.*"ball":\[380,561,-0.71428573,-7,1\]' "$work/out" || fail "frame 24: $(sed -n 24p "$work/out")"
tail -n 1 "$work/out" | grep -q '"end":"escape"}$' || fail "last line: $(tail -n 1 "$work/out")"

# --wall appends the bricks in list order.
"$replay" --frames 1 --wall </dev/null | grep -q '"end":null,"wall":\[\[0,0,102,166,255,0,0,1,1\],\[0,30,111,164,255,0,0,1,1\],' \
  || fail "--wall output"

# A malformed script: one line on stderr naming the line, status 2, nothing on stdout.
printf '1 down 13\n# fine\n5 jump 13\n' >"$work/bad"
"$replay" "$work/bad" >"$work/out" 2>"$work/err"; status=$?
[ $status -eq 2 ] || fail "bad script status $status"
[ -s "$work/out" ] && fail "bad script printed on stdout"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q 'line 3' "$work/err" || fail "bad script message: $(cat "$work/err")"

# Bad command lines: status 2 and one line.
for args in "--frames 0" "--frames" "--png 5" "--png x:a.png" "--bogus" "a b" "--frames 1 --frames 2"; do
  # shellcheck disable=SC2086
  "$replay" $args </dev/null >/dev/null 2>"$work/err"; status=$?
  [ $status -eq 2 ] || fail "'$args' status $status"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "'$args' message: $(cat "$work/err")"
done

# expect CASE STATUS LINES: the run just made ended with STATUS after LINES frame lines on stdout
# ($work/out) and wrote nothing on stderr ($work/err) if it succeeded, else one short line.
expect() {
  local lines errs
  lines=$(wc -l <"$work/out")
  errs=$(wc -l <"$work/err")
  [ "$status" -eq "$2" ] || fail "$1: status $status, not $2 ($(head -c 200 "$work/err"))"
  [ "$lines" -eq "$3" ] || fail "$1: $lines lines on stdout, not $3"
  if [ "$2" -eq 0 ]; then
    [ "$errs" -eq 0 ] || fail "$1: stderr $(head -c 200 "$work/err")"
  else
    [ "$errs" -eq 1 ] && [ "$(wc -c <"$work/err")" -lt 200 ] || fail "$1: stderr $(head -c 300 "$work/err")"
  fi
}
"$replay" --help >"$work/out" 2>"$work/err"; status=$?
[ $status -eq 0 ] && grep -q '^usage: ' "$work/out" && grep -q '4 --frames stopped' "$work/out" || fail "--help: status $status"
# Standard input that cannot be read is no empty script; neither is an empty script name.
"$replay" --frames 2 <"$work" >"$work/out" 2>"$work/err"; status=$?; expect "a folder on stdin" 2 0
"$replay" --frames 2 <&- >"$work/out" 2>"$work/err"; status=$?; expect "closed stdin" 2 0
"$replay" --frames 2 </proc/self/mem >"$work/out" 2>"$work/err"; status=$?; expect "/proc/self/mem on stdin" 2 0
grep -q '^orvanta-replay: cannot read the script from standard input: ' "$work/err" || fail "unreadable stdin: $(cat "$work/err")"
"$replay" --frames 2 "" </dev/null >"$work/out" 2>"$work/err"; status=$?; expect "an empty script name" 2 0
# A token of 4 kB is shown by its start, not whole.
{ printf '1 down 13\n'; printf '1 %4000s down 13\n' x | tr ' ' y; } >"$work/long"
"$replay" "$work/long" </dev/null >"$work/out" 2>"$work/err"; status=$?; expect "a 4 kB token" 2 0
grep -q "^orvanta-replay: '.*': line 2: '1yyy" "$work/err" || fail "a 4 kB token: $(head -c 200 "$work/err")"
# A file that is no script at all, nor a recording, is told so in a player's words, the reader's
# detail after them; an empty one is refused at once rather than played for ever without keys,
# unless --frames says how long to play.
printf '\x89PNG\r\n\x1a\n' >"$work/picture.png"
: >"$work/empty"
for file in picture.png empty; do
  (cd "$work" && timeout 10 "$replay" "$file") >"$work/out" 2>"$work/err"; status=$?; expect "$file" 2 0
  grep -q "^orvanta-replay: '$file' is not a recording of this game (.*)$" "$work/err" || fail "$file: $(cat "$work/err")"
done
timeout 10 "$replay" </dev/null >"$work/out" 2>"$work/err"; status=$?; expect "an empty standard input" 2 0
"$replay" --frames 3 "$work/empty" >"$work/out" 2>"$work/err"; status=$?; expect "an empty file with --frames" 0 3
# A line longer than any script holds is refused by its number, however long it goes on (here 64 MB
# without a line end, on standard input and as a file).
{ printf '1 down 13\n# a comment\n'; head -c $((64 << 20)) /dev/zero | tr '\0' c; } >"$work/huge"
"$replay" <"$work/huge" >"$work/out" 2>"$work/err"; status=$?; expect "a 64 MB line on stdin" 2 0
[ "$(cat "$work/err")" = "orvanta-replay: line 3: longer than 4096 bytes" ] || fail "a 64 MB line: $(head -c 200 "$work/err")"
"$replay" "$work/huge" >"$work/out" 2>"$work/err"; status=$?; expect "a 64 MB line" 2 0
[ "$(cat "$work/err")" = "orvanta-replay: '$work/huge': line 3: longer than 4096 bytes" ] || fail "a 64 MB line: $(head -c 200 "$work/err")"
rm -f "$work/huge"
# --frames stopping the run before the script's last event is said, with a status of its own.
printf '2 down 37\n5 down 13\n' | "$replay" --frames 3 >"$work/out" 2>"$work/err"; status=$?
expect "events after --frames" 4 3
grep -q 'frame 3.*frame 5' "$work/err" || fail "events after --frames: $(cat "$work/err")"
printf '3 down 13\n' | "$replay" --frames 3 >"$work/out" 2>"$work/err"; status=$?; expect "the last event in the last frame" 0 3
# No limit but the game's end: the Escape of frame 1 000 001 arrives and ends the run.
printf '1000001 down 27\n' | "$replay" 2>"$work/err" | tail -n 1 >"$work/out"; status=${PIPESTATUS[1]}
expect "Escape at frame 1 000 001" 0 1
grep -q '^{"frame":1000001,.*"end":"escape"}$' "$work/out" || fail "Escape at frame 1 000 001: $(cat "$work/out")"
"$replay" "$work/missing" </dev/null >/dev/null 2>"$work/err"; status=$?
[ $status -eq 2 ] || fail "missing script status $status"
"$replay" --frames 3 "$work" </dev/null >"$work/out" 2>"$work/err"; status=$?
[ $status -eq 2 ] && [ ! -s "$work/out" ] || fail "a folder as the script: status $status, $(wc -l <"$work/out") lines"
"$replay" --frames 3 --png 2:"$work/a.png" --png 2:"$work/b.png" </dev/null >/dev/null 2>"$work/err"; status=$?
[ $status -eq 2 ] && grep -q 'twice' "$work/err" || fail "a frame named twice: status $status, $(cat "$work/err")"

# Output that cannot be written is a failure, not a result.
if [ -w /dev/full ]; then
  "$replay" --frames 100000 </dev/null >/dev/full 2>"$work/err"; status=$?
  [ $status -eq 3 ] && [ "$(wc -l <"$work/err")" -eq 1 ] || fail "full disk: status $status, $(cat "$work/err")"
fi
# A PNG that cannot be written: status 3, the frames that ran are still printed, and one short line
# names the file even when its path has a line end in it and goes on for 100 bytes more.
# The path is relative, from $work, so the 60 bytes shown are known.
png="no/such/folder"$'\n'"$(printf '%100s' '' | tr ' ' z).png"
(cd "$work" && EGL_PLATFORM=surfaceless "$replay" --frames 5 --png 3:"$png" </dev/null >out 2>err); status=$?
expect "an unwritable PNG" 3 2
[ "$(cat "$work/err")" = "orvanta-replay: cannot write frame 3 to 'no/such/folder\x0a$(printf '%45s' '' | tr ' ' z)...': No such file or directory" ] \
  || fail "unwritable PNG message: $(head -c 300 "$work/err")"

# A frame never presented and events past --frames: status 1 wins over 4, and only its line is said.
printf '2 down 37\n9 down 13\n' >"$work/later"
EGL_PLATFORM=surfaceless "$replay" --frames 3 --png 5:"$work/f5.png" "$work/later" >"$work/out" 2>"$work/err"; status=$?
expect "a frame never presented, events past --frames" 1 3
[ "$(cat "$work/err")" = "orvanta-replay: frame 5 was never presented; '$work/f5.png' not written" ] ||
  fail "a frame never presented, events past --frames: $(head -c 300 "$work/err")"

# A PNG of a presented frame, and a frame that is never presented: status 1.
EGL_PLATFORM=surfaceless "$replay" --frames 3 --png 2:"$work/f2.png" --png 9:"$work/f9.png" </dev/null >/dev/null 2>"$work/err"; status=$?
[ $status -eq 1 ] || fail "never-presented frame status $status"
grep -q 'frame 9' "$work/err" || fail "never-presented message: $(cat "$work/err")"
[ "$(head -c 8 "$work/f2.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "frame 2 is not a PNG"
[ -e "$work/f9.png" ] && fail "frame 9 written"

finish
