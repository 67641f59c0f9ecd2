#!/usr/bin/env bash
# The progress report from the real launcher, without a window: a player with two weeks of games
# in which 7 is often wrong gives one CSV row per game and an HTML page naming 7 as the weakest
# prime; a missing player gives exit status 1, a message and no file; the profile is never changed.
#   report.sh <e2e_profile_writer binary>
# Env: KELVADO_BIN_DIR (built game).
set -euo pipefail
writer=$1
game="$KELVADO_BIN_DIR/kelvado"
profiles="$KELVADO_BIN_DIR/Profiles"
name="Report$$"
work=$(mktemp -d)
trap 'rm -rf "$work"; rm -f "$profiles/$name.kvp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$profiles"
"$writer" "$profiles" "$name" || fail "the history was not written"
cp "$profiles/$name.kvp" "$work/before.kvp"

"$game" --report "$name" --out "$work/report.csv" 2>"$work/err" || fail "csv: exit $? ($(cat "$work/err"))"
head -1 "$work/report.csv" | grep -q '^player,date,mode,difficulty,play time (s),score,cleared,mistakes,2 right,' ||
  fail "csv: no header row"
rows=$(grep -c "^$name,.*,Kelvado,Normal,420,900,40,12,70,3,45,2,30,2,9,9,0,0" "$work/report.csv" || true)
[ "$rows" = 14 ] || fail "csv: $rows rows of the fourteen games"
[ "$(wc -l <"$work/report.csv")" = 15 ] || fail "csv: other rows than the games"

"$game" --report "$name" --format html >"$work/report.html" 2>"$work/err" || fail "html: exit $?"
grep -q "<svg" "$work/report.html" || fail "html: no bars"
grep -q "Weakest prime: <b>7</b>" "$work/report.html" || fail "html: 7 is not named the weakest prime"

status=0
"$game" --report "$name" "Nobody$$" --out "$work/missing.csv" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "a missing player: exit status $status"
[ ! -e "$work/missing.csv" ] || fail "a missing player: a report file was written"
grep -q "Nobody$$" "$work/err" || fail "a missing player: the message does not name the player"

status=0
"$game" --report "$name" --since 2026-02-30 2>"$work/err" >/dev/null || status=$?
[ "$status" = 1 ] && grep -q "YYYY-MM-DD" "$work/err" || fail "a bad date was taken ($status)"

cmp -s "$profiles/$name.kvp" "$work/before.kvp" || fail "the profile changed"
echo "PASS"
