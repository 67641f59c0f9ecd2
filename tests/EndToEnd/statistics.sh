#!/usr/bin/env bash
# A player with two weeks of Kelvado-mode games in which 7 is often wrong, logged in with --login:
# Title -> "Statistics" -> the gameplay page, which must look like the expected picture; its two
# panels of bars, drawn on panels of their own, must match docs/screenshots/statistics.png closely.
# Then "Watch" lists the player's recorded games (one game and a damaged file, which is left out and
# left alone), "Watch" plays the chosen one, Escape comes back to the list, and Escape twice more
# goes back through the pages to the title screen.
#   statistics.sh <e2e_stats_history binary> <e2e_replay_writer binary>
# Env: KELVADO_BIN_DIR (built game and data), KELVADO_SOURCE_DIR.
set -euo pipefail
writer=$1
replay_writer=$2
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"
name="Stats$$"
profiles="$KELVADO_BIN_DIR/Profiles"
e2e_require_tools
mkdir -p "$profiles"
"$writer" "$profiles" "$name" || { echo "FAIL: the history was not written"; exit 1; }
recordings="$profiles/$name.replays"
mkdir -p "$recordings"
made=$(mktemp -d)
"$replay_writer" "$KELVADO_BIN_DIR" "$made" >/dev/null || { echo "FAIL: no game was recorded"; exit 1; }
cp "$made"/true/*.kvreplay "$recordings/"
head -c 60 "$made"/true/*.kvreplay >"$recordings/20000101-000000.kvreplay"
rm -rf "$made"
E2E_GAME_ARGS="--login $name"
e2e_begin
trap 'e2e_cleanup; rm -rf "$E2E_WORK" "$recordings"; rm -f "$profiles/$name.kvp" "$profiles/.$name.kvp.lock"' EXIT

e2e_wait_for title 30
e2e_click 512 495                      # "Statistics"
sleep 2.5
e2e_click 425 148                      # "Gameplay"
# The page's picture is kept apart from the shared ones: its dark panels stand nearer to the quit
# box over a field than that screen's own picture, and the other scripts compare with every
# shared picture. Here it only has to be near enough; the bars are checked closely below.
E2E_EXPECTED="$E2E_HERE/expected/pages" e2e_wait_for statistics 15
grep -qF "Loaded profile $name" "$E2E_WORK/game.log" || e2e_fail "the player was not logged in"
d=$(e2e_region_distance "$E2E_WORK/statistics-full.png" "$KELVADO_SOURCE_DIR/docs/screenshots/statistics.png" \
    904x264+60+206)
e2e_log "bars differ from the kept screenshot by $d"
awk -v d="$d" 'BEGIN { exit !(d < 0.02) }' || e2e_fail "the bars are not the expected ones (distance $d)"

e2e_click 511 660                      # "Watch": the list
e2e_wait_for_log "The statistics screen lists 1 recorded games."
e2e_click 511 660                      # "Watch": the newest, chosen from the start
e2e_wait_for_log "Watching the recording"
sleep 1.5
xdotool key --window "$E2E_WINDOW" Escape
deadline=$(($(date +%s) + 15))
until [ "$(grep -cF "The statistics screen lists 1 recorded games." "$E2E_WORK/game.log")" -ge 2 ]; do
    [ "$(date +%s)" -lt "$deadline" ] || e2e_fail "Escape did not bring the list back"
    sleep 0.2
done
[ -f "$recordings/20000101-000000.kvreplay" ] || e2e_fail "the damaged recording was removed"
sleep 0.5
xdotool key --window "$E2E_WINDOW" Escape   # the pages
sleep 0.5
xdotool key --window "$E2E_WINDOW" Escape   # the title screen
e2e_wait_for title
e2e_leave_through_exit_screen
e2e_log "PASS"
