#!/usr/bin/env bash
# The X server goes away under a running game: the game must end by itself, soon, with a line in
# its log, and not keep running (Xlib's default exit used to leave it spinning at full CPU in the
# window's destructor).
# Env: KELVADO_BIN_DIR.
set -euo pipefail
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"
e2e_begin
e2e_wait_for title 30

kill "$E2E_XVFB_PID"
wait "$E2E_XVFB_PID" 2>/dev/null || true
E2E_XVFB_PID=""
for i in $(seq 1 100); do
    kill -0 "$E2E_GAME_PID" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$E2E_GAME_PID" 2>/dev/null; then
    tail -n 5 "$E2E_WORK/game.log"
    e2e_log "FAIL: the game still runs 10 s after its display went away"
    exit 1
fi
status=0
wait "$E2E_GAME_PID" || status=$?
E2E_GAME_PID=""
grep -q "Lost the connection to the display" "$E2E_WORK/game.log" || { tail -n 5 "$E2E_WORK/game.log"; e2e_log "FAIL: nothing in the log"; exit 1; }
[ "$status" -ne 0 ] || { e2e_log "FAIL: the game reported success"; exit 1; }
e2e_log "PASS: the game ended with status $status"
