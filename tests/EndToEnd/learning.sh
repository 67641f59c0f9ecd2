#!/usr/bin/env bash
# Learning assistance through the real window: a player whose last two weeks of games often
# missed 7 logs in with --login, goes "Help Me Learn", "Learning Assistance" and reads advice
# naming 7; "Play" starts the focused game, which is left through Escape and Yes. The profile,
# read by the game's own reader, must then hold a learning-assistance game (type word 0x3001).
#   learning.sh <e2e_profile_writer binary> <e2e_profile_reader binary>
# Env: KELVADO_BIN_DIR, KELVADO_SOURCE_DIR; E2E_SHOTS=<dir> keeps the advice's screenshot as
# learning.png; E2E_RECORD=1 rewrites the expected pictures.
set -euo pipefail
writer=$1
reader=$2
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"
e2e_require_tools
name="Learner$$"
profiles="$KELVADO_BIN_DIR/Profiles"
mkdir -p "$profiles"
"$writer" "$profiles" "$name" || { echo "FAIL: the profile could not be written"; exit 1; }
E2E_GAME_ARGS="--login $name"
e2e_begin
trap 'e2e_cleanup; rm -rf "$E2E_WORK"; rm -f "$profiles/$name.kvp" "$profiles/.$name.kvp.lock"' EXIT

e2e_wait_for_log "Loaded profile $name" 30
e2e_wait_for title 30
e2e_click 512 544                      # "Help Me Learn"
e2e_wait_for helpmelearn
e2e_click 512 265                      # "Learning Assistance"
e2e_wait_for learning
e2e_wait_for_log "the weakest prime is 7"
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/learning-full.png" "$E2E_SHOTS/learning.png"
[ -n "${E2E_RECORD:-}" ] && exit 0

e2e_click 512 578                      # "Play"
e2e_wait_for ingame 15 0.12
e2e_wait_for_log "Learning assistance starts a game"
sleep 2
xdotool key --window "$E2E_WINDOW" Escape
sleep 1.5
xdotool key --window "$E2E_WINDOW" y
e2e_wait_for results 15 0.06   # its heading is longer than the stored picture's, and it offers Watch
e2e_click 512 665                      # "Done"
e2e_wait_for title
e2e_leave_through_exit_screen

"$reader" "$profiles" "$name" >"$E2E_WORK/profile.txt" || e2e_fail "the reader found no profile $name"
head -n 2 "$E2E_WORK/profile.txt"
# The newest game is the learning-assistance game of Kelvado mode, 0x3001.
awk '/^mult/ { exit !($2 == 12289) }' "$E2E_WORK/profile.txt" || e2e_fail "the newest game is not a learning game"
e2e_log "PASS"
