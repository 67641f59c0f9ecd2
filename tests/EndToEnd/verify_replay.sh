#!/usr/bin/env bash
# `kelvado --verify-replay` from the real launcher, without a window: a recorded game plays back
# to its figures (exit 0, the figures printed); the same recording claiming a higher score, a
# damaged file and a missing one give exit status 1 and a message.
#   verify_replay.sh <e2e_replay_writer binary>
# Env: KELVADO_BIN_DIR (built game).
set -euo pipefail
writer=$1
game="$KELVADO_BIN_DIR/kelvado"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
unset DISPLAY WAYLAND_DISPLAY

"$writer" "$KELVADO_BIN_DIR" "$work" >"$work/figures" || fail "no game was recorded"
good=$(ls "$work"/true/*.kvreplay)
altered=$(ls "$work"/altered/*.kvreplay)

"$game" --verify-replay "$good" >"$work/out" 2>"$work/err" || fail "a true replay: exit $? ($(cat "$work/err"))"
cmp -s "$work/out" "$work/figures" || fail "a true replay printed '$(cat "$work/out")', the game ended with '$(cat "$work/figures")'"

status=0
"$game" --verify-replay "$altered" >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "an altered replay: exit status $status"
grep -q "but its game ended with" "$work/err" || fail "an altered replay: no message ($(cat "$work/err"))"

head -c 60 "$good" >"$work/damaged.kvreplay"
status=0
"$game" --verify-replay "$work/damaged.kvreplay" >/dev/null 2>"$work/err" || status=$?
[ "$status" = 1 ] && grep -q "damaged.kvreplay" "$work/err" || fail "a damaged replay: exit status $status"

status=0
"$game" --verify-replay "$work/none.kvreplay" >/dev/null 2>"$work/err" || status=$?
[ "$status" = 1 ] && grep -q "cannot read" "$work/err" || fail "a missing replay: exit status $status"
echo "PASS"
