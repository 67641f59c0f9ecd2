#!/usr/bin/env bash
# Two players on one computer in the real window: Two Players, Same Computer, the second player
# made with "New Profile"; both fields dealt from the seed the game logs, so one plan serves both.
# The keyboard's cursor clears a product on the right field, the mouse one on the left; Escape and
# the second player's initial make them leave; the results name the winner, Escape leaves for the
# Two Players menu. The second player's profile file, read by the game's own reader, holds the
# match with its clear.
#   versus_same_computer.sh <e2e_field_plan binary> <e2e_profile_reader binary>
# Env: KELVADO_BIN_DIR (built game and data), KELVADO_SOURCE_DIR; E2E_SHOTS=<dir> keeps the
# match's screenshot; E2E_RECORD=1 rewrites the expected pictures of this run.
set -euo pipefail
planner=$1
reader=$2
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"
E2E_SEED=${E2E_SEED:-7}
name="Otto$$"
profiles="$KELVADO_BIN_DIR/Profiles"
# E2E_RECORD rewrites this run's own pictures only, never those the other runs share.
versus_record=${E2E_RECORD:-}
unset E2E_RECORD
versus_wait_for() { E2E_RECORD=$versus_record e2e_wait_for "$@"; }
e2e_begin
trap 'e2e_cleanup; rm -rf "$E2E_WORK"; rm -f "$profiles/$name.kvp" "$profiles/.$name.kvp.lock"' EXIT
xdotool mousemove --window "$E2E_WINDOW" 1 1

key() {
    xdotool key --window "$E2E_WINDOW" "$@"
    sleep 0.1
}
keys() {
    local i
    for i in $(seq 1 "$2"); do key "$1"; done
}

e2e_wait_for title 30
keys Down 3                            # "Two Players"
key Return
sleep 1.5
keys Down 3                            # "Same Computer"
key Return
# The versus screen's pictures are kept apart: the other runs never compare with them.
E2E_EXPECTED="$E2E_HERE/expected/versus"
versus_wait_for choose
e2e_click 332 547                      # "New Profile"
sleep 1
xdotool type --window "$E2E_WINDOW" --delay 60 "$name"
xdotool key --window "$E2E_WINDOW" Return
e2e_wait_for_log "A match begins: Guest against $name"
# Play begins after the countdown of 3 seconds.
E2E_STARTED=$(awk -v t="$(date +%s.%N)" 'BEGIN { printf "%.3f", t + 3.0 }')
seed=$(grep -o 'dealt from seed [0-9]*' "$E2E_WORK/game.log" | tail -n1 | awk '{ print $4 }')
e2e_log "the match is dealt from seed $seed"
# The match plays at the difficulty last chosen in the options: Easy (2) when nobody chose.
E2E_DEAL_SEED=$seed E2E_FIELD_LEFT=202 "$planner" "$KELVADO_BIN_DIR" "$E2E_SEED" 1 2 >"$E2E_WORK/plan" ||
    e2e_fail "no plan for the left field"
E2E_DEAL_SEED=$seed "$planner" "$KELVADO_BIN_DIR" "$E2E_SEED" 1 2 keys >"$E2E_WORK/keyplan" ||
    e2e_fail "no plan for the right field"
# Both plans hold once the first rows have settled.
at=$(awk '/^at/ { print $2 }' "$E2E_WORK/plan")
wait_s=$(awk -v s="$E2E_STARTED" -v a="$at" -v n="$(date +%s.%N)" 'BEGIN { w = s + a - n; printf "%.2f", (w > 0 ? w : 0) }')
sleep "$wait_s"
E2E_RECORD_DELAY=0 versus_wait_for match 10 0.12
e2e_shot "$E2E_WORK/before.png"

# The keyboard's cursor on the right: first a block selected and let go again.
read -r _ column row < <(grep '^cursor' "$E2E_WORK/keyplan")
key space
key BackSpace
while read -r word c r value; do
    [ "$word" = cell ] || continue
    [ "$c" -gt "$column" ] && keys Right $((c - column))
    [ "$c" -lt "$column" ] && keys Left $((column - c))
    [ "$r" -gt "$row" ] && keys Up $((r - row))
    [ "$r" -lt "$row" ] && keys Down $((row - r))
    column=$c row=$r
    e2e_log "keys select $value at cell $c,$r"
    key space
done <"$E2E_WORK/keyplan"
# The mouse on the left.
e2e_click_planned_product e2e_click
sleep 1
e2e_shot "$E2E_WORK/cleared.png"
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/cleared.png" "$E2E_SHOTS/versus.png"
for side in "left 32" "right 542"; do
    set -- $side
    d=$(e2e_region_distance "$E2E_WORK/before.png" "$E2E_WORK/cleared.png" 120x22+"$2"+272)
    awk -v d="$d" 'BEGIN { exit !(d > 0.02) }' || e2e_fail "the $1 player's score did not change ($d)"
    e2e_log "the $1 player's clear counted ($d)"
done

# Escape asks who leaves; the second player's initial answers: they lose.
key Escape
sleep 1
key "$(echo "${name:0:1}" | tr 'A-Z' 'a-z')"
e2e_wait_for_log "The match is over: Guest wins"
versus_wait_for results
sleep 1.2                              # the results take their keys after a second
key Escape                             # Leave
versus_wait_for twoplayers
if [ -n "${E2E_SHOTS:-}" ]; then
    cp "$E2E_WORK/choose-full.png" "$E2E_SHOTS/versus-choose.png"
    cp "$E2E_WORK/results-full.png" "$E2E_SHOTS/versus-results.png"
fi

# The second player's history holds the match and its clear.
out=$("$reader" "$profiles" "$name") || e2e_fail "no profile file for $name"
e2e_log "$name: $(echo "$out" | head -n1)"
echo "$out" | head -n1 | grep -q '^games 1 0$' || e2e_fail "$name's history does not hold one game: $out"
echo "$out" | awk '/^mult/ { exit !($6 >= 1) }' || e2e_fail "$name's game holds no clear: $out"

E2E_EXPECTED="$E2E_HERE/expected"
key Escape                             # back to the title
e2e_wait_for title
e2e_leave_through_exit_screen
e2e_log "PASS"
