#!/usr/bin/env bash
# tools/remake_fixtures.sh on a scratch copy of the tree, kept in a git repository of its own: on
# unchanged rules it mends a scrambled verdict case, long game and font, removes a verdict case
# that is no longer made, and leaves nothing else changed; a recording it cannot play again stops
# it before it writes anything; with a rule changed (a lost ball costs two) it remakes the
# recordings, the verdicts' cases made from them and the long game's pinned end, and the
# recordings it made pass by that rule.
# $1: the source directory; $2: the build folder (configured with the tests, its replay tools built).
set -u
source_dir=$1
build=$2
CHECK_SUITE=fixtures
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

tree=$work/tree
mkdir -p "$tree"
(cd "$source_dir" && tar -c --exclude='./build*' --exclude=./.git --exclude=./dist .) | tar -x -C "$tree" ||
  stop setup "the tree could not be copied"
git -C "$tree" init -q && git -C "$tree" add -A &&
  git -C "$tree" -c user.name=test -c user.email=test@localhost commit -qm tree ||
  stop setup "the scratch tree could not be committed"
changes() { git -C "$tree" status --porcelain; }
remake() { bash "$tree/tools/remake_fixtures.sh" "$build" >"$work/out" 2>"$work/err"; status=$?; }

# Unchanged rules: what was scrambled is made again, and nothing else changes.
verdict=$tree/tests/recording_verdicts/cut_in_frame.rec
long=$tree/tests/replay_corpus/long_game.txt
printf 'scrambled\n' >"$verdict"
sed -i '100d' "$long"
printf '// an edit by hand\n' >>"$tree/draw/internal/font.gen.cpp"
printf 'a case no longer made\n' >"$tree/tests/recording_verdicts/dropped_case.rec"
remake
if [[ $status != 0 ]]; then
  fail unchanged "status $status: $(head -c 300 "$work/err")"
elif [[ -n $(changes) ]]; then
  fail unchanged "the tree differs after the remake: $(changes | tr '\n' ' ')"
else
  pass unchanged
fi
remake
if [[ $status == 0 && $(cat "$work/out") == "nothing changed: "* && -z $(changes) ]]; then
  pass unchanged-again
else
  fail unchanged-again "status $status, said $(cat "$work/out" "$work/err" | head -c 300)"
fi

# A recording that cannot be played again: one line naming it and its line, status 1, and not a
# file written, not even the ones made before it failed.
printf 'scrambled\n' >"$verdict"
sed -i '100d' "$long"
cp "$verdict" "$work/verdict.before"
cp "$long" "$work/long.before"
failures_before=$CHECK_FAILURES
windows=$tree/tests/replay_corpus/played_on_windows.rec
printf '12 sideways 39\n' >>"$windows"
remake
[[ $status == 1 ]] || fail failed-run-writes-nothing "status $status, not 1"
[[ $(cat "$work/err") == "remake_fixtures: tests/replay_corpus/played_on_windows.rec was not remade: orvanta-replay: 'tests/replay_corpus/played_on_windows.rec': line $(wc -l <"$windows"): unknown event 'sideways'"* ]] ||
  fail failed-run-writes-nothing "said $(head -c 300 "$work/err")"
cmp -s "$verdict" "$work/verdict.before" && cmp -s "$long" "$work/long.before" ||
  fail failed-run-writes-nothing "a file was written by a run that failed"
[[ $(changes | wc -l) == 3 ]] || fail failed-run-writes-nothing "the tree changed: $(changes | tr '\n' ' ')"
((CHECK_FAILURES > failures_before)) || pass failed-run-writes-nothing
git -C "$tree" checkout -q -- . || stop "the scratch tree could not be restored"

# A rule changed: the recordings get the checkpoints of the game the rule makes, the verdicts'
# good case is the remade Linux recording, the long game's end is pinned anew, and each remade
# recording passes by the changed rule.
failures_before=$CHECK_FAILURES
export ORVANTA_REPLAY_CHANGED_RULE=lost-ball-costs-two
ORVANTA_REMAKE_REPLAY=$build/orvanta-replay-changed-rule remake
[[ $status == 0 ]] || stop changed-rule "status $status: $(head -c 300 "$work/err")"
for file in tests/replay_corpus/played_on_linux.rec tests/replay_corpus/played_on_windows.rec \
    tests/recording_verdicts/good.rec tests/recording_verdicts/crlf.rec tests/cli/test_recordings.sh; do
  grep -qx " M $file" <(changes) || fail changed-rule "$file was not remade"
  grep -qx "remade $file" "$work/out" || fail changed-rule "the remake did not list $file"
done
grep -q '^ M tests/replay_corpus/long_game.txt$' <(changes) && fail changed-rule "the long game's keys changed"
cmp -s "$tree/tests/replay_corpus/played_on_linux.rec" "$tree/tests/recording_verdicts/good.rec" ||
  fail changed-rule "the verdicts' good case is not the remade recording"
for rec in "$tree"/tests/replay_corpus/*.rec; do
  "$build/orvanta-replay-changed-rule" "$rec" >/dev/null 2>"$work/replay.err" ||
    fail changed-rule "$(basename "$rec") does not pass by the changed rule: $(cat "$work/replay.err")"
  "$build/orvanta-replay" "$rec" >/dev/null 2>&1 && fail changed-rule "$(basename "$rec") still passes by the game's rules"
done
end=$("$build/orvanta-replay-changed-rule" "$long" | tail -n 1 | grep -o '^{"frame":[0-9]*,"score":[0-9]*,"level":[0-9]*,"lives":-[0-9]*,')
[[ -n $end ]] && grep -qF "^$end" "$tree/tests/cli/test_recordings.sh" ||
  fail changed-rule "the long game's end ($end) is not what the recordings' test pins"
# Its comments and header kept, the header now naming the changed rules (the first rules named none).
was=$(git -C "$tree" show HEAD:tests/replay_corpus/played_on_linux.rec | head -n 3)
[[ $(head -n 2 "$tree/tests/replay_corpus/played_on_linux.rec") == "$(head -n 2 <<<"$was")" ]] ||
  fail changed-rule "played_on_linux.rec's comments were not kept"
header=$(sed -n 3p "$tree/tests/replay_corpus/played_on_linux.rec")
[[ $header =~ ^"$(sed -n 3p <<<"$was")"\ rules\ ([0-9]+)$ && ${BASH_REMATCH[1]} != 1 ]] ||
  fail changed-rule "played_on_linux.rec's header does not name the changed rules: $header"
((CHECK_FAILURES > failures_before)) || pass changed-rule
finish
