#!/usr/bin/env bash
# A game still running when the game is told to end (SIGTERM, as `kill` or a system log-out sends)
# is recorded: a player logged in with --login plays a few seconds of Kelvado mode, then the
# process gets SIGTERM. It must end by itself, cleanly, with the game in the profile file.
#   profile_sigterm.sh <e2e_profile_reader binary>
# Env: KELVADO_BIN_DIR (built game and data), KELVADO_SOURCE_DIR.
set -euo pipefail
reader=$1
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"
name="Signal$$"
profiles="$KELVADO_BIN_DIR/Profiles"
E2E_GAME_ARGS="--login $name"
e2e_begin
trap 'e2e_cleanup; rm -rf "$E2E_WORK"; rm -f "$profiles/$name.kvp" "$profiles/.$name.kvp.lock"' EXIT

e2e_wait_for_log "Creating profile $name"
e2e_wait_for title 30
e2e_click 512 397                      # "Play"
e2e_wait_for playmode
e2e_click 727 396                      # "Kelvado Mode"
e2e_wait_for options
e2e_click 512 586                      # "Play"
e2e_wait_for ingame 15 0.12
sleep 3

kill -TERM "$E2E_GAME_PID"
status=0
for i in $(seq 1 100); do
    kill -0 "$E2E_GAME_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$E2E_GAME_PID" 2>/dev/null && e2e_fail "the game did not end on SIGTERM"
wait "$E2E_GAME_PID" || status=$?
E2E_GAME_PID=
[ "$status" -eq 0 ] || e2e_fail "the game ended with status $status"
grep -qF "Saved profile $name" "$E2E_WORK/game.log" || e2e_fail "the profile was not saved at the end"

"$reader" "$profiles" "$name" >"$E2E_WORK/profile.txt" || e2e_fail "the reader found no profile $name"
cat "$E2E_WORK/profile.txt"
read -r word mult add <"$E2E_WORK/profile.txt"
[ "$word" = games ] && [ "$mult" = 1 ] && [ "$add" = 0 ] || e2e_fail "expected the game that was running"
awk '/^mult/ { exit !($2 == 1 && $4 > 2.0) }' "$E2E_WORK/profile.txt" ||
    e2e_fail "the game's record is not the game played"
e2e_log "PASS"
