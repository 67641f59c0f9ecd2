#!/usr/bin/env bash
# A new player on the real window: "Player Profiles", "New Profile", a name typed into the box,
# the tutorial declined, one short Kelvado-mode game left through Escape and Yes, then out through
# the exit screen. The game starts again with --login and that name, and leaves at once; the
# profile file, read by the game's own reader, must hold the game played.
#   profile_login.sh <e2e_profile_reader binary>
# Env: KELVADO_BIN_DIR (built game and data), KELVADO_SOURCE_DIR.
set -euo pipefail
reader=$1
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"
name="Tester$$"
profiles="$KELVADO_BIN_DIR/Profiles"
e2e_begin
trap 'e2e_cleanup; rm -rf "$E2E_WORK"; rm -f "$profiles/$name.kvp" "$profiles/.$name.kvp.lock"' EXIT

e2e_wait_for_log "Player profiles are kept in"
e2e_wait_for title 30
e2e_click 512 348                      # "Player Profiles"
sleep 1.5
e2e_click 282 564                      # "New Profile"
sleep 1
xdotool type --window "$E2E_WINDOW" --delay 60 "$name"
xdotool key --window "$E2E_WINDOW" Return
e2e_wait_for_log "Creating profile $name"
[ -f "$profiles/$name.kvp" ] || e2e_fail "no profile file in $profiles"
sleep 1
xdotool key --window "$E2E_WINDOW" n  # no tutorial, thanks
e2e_wait_for title

e2e_click 512 397                      # "Play"
e2e_wait_for playmode
e2e_click 727 396                      # "Kelvado Mode"
e2e_wait_for options
e2e_click 512 586                      # "Play"
e2e_wait_for ingame 15 0.12
sleep 2
xdotool key --window "$E2E_WINDOW" Escape
# The quit question shows at the next frame; its picture varies with the field behind it.
sleep 1.5
xdotool key --window "$E2E_WINDOW" y
e2e_wait_for results
e2e_click 512 665                      # "Done"
e2e_wait_for title
e2e_leave_through_exit_screen
grep -qF "Saved profile $name" "$E2E_WORK/game.log" || e2e_fail "the profile was not saved at exit"

# Again, logged in from the command line; leaving at once must keep the game played before.
mv "$E2E_WORK/game.log" "$E2E_WORK/first.log"
E2E_GAME_ARGS="--login $name" e2e_start_game
e2e_wait_for_log "Loaded profile $name"
e2e_wait_for title 30
e2e_leave_through_exit_screen

"$reader" "$profiles" "$name" >"$E2E_WORK/profile.txt" || e2e_fail "the reader found no profile $name"
cat "$E2E_WORK/profile.txt"
read -r word mult add <"$E2E_WORK/profile.txt"
[ "$word" = games ] && [ "$mult" = 1 ] && [ "$add" = 0 ] || e2e_fail "expected one multiplication game"
# Kelvado mode (type 1) at the player's default difficulty, Normal (3), played for a while.
awk '/^mult/ { exit !($2 == 1 && $3 == 3 && $4 > 1.0) }' "$E2E_WORK/profile.txt" ||
    e2e_fail "the game's record is not the game played"
e2e_log "PASS"
