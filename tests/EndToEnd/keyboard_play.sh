#!/usr/bin/env bash
# A whole visit with the keyboard alone: the arrow keys and Enter through the title menu, the play
# modes and the Kelvado options (difficulty 3), one correct clear walked to with the field's
# cursor and selected with Space and Enter, Backspace emptying a selection, Escape and Y, the
# results, and out through the exit screen. The pointer stays in a corner all along.
#   keyboard_play.sh <e2e_field_plan binary>
# Env: KELVADO_BIN_DIR (built game and data), KELVADO_SOURCE_DIR.
set -euo pipefail
planner=$1
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"
E2E_SEED=${E2E_SEED:-7}
e2e_begin
xdotool mousemove --window "$E2E_WINDOW" 1 1

key() {
    xdotool key --window "$E2E_WINDOW" "$@"
    sleep 0.1
}
# Presses a key n times.
keys() {
    local i
    for i in $(seq 1 "$2"); do key "$1"; done
}

e2e_wait_for title 30
keys Down 2                            # the menu's second row, "Play"
e2e_shot "$E2E_WORK/marked.png"
key Return
e2e_wait_for playmode
# The mark showed around "Play" before Enter pressed it.
d=$(e2e_region_distance "$E2E_WORK/title-full.png" "$E2E_WORK/marked.png" 300x60+362+380)
awk -v d="$d" 'BEGIN { exit !(d > 0.02) }' || e2e_fail "no mark on the title menu ($d)"
key Down                               # "Kelvado Mode"
key Return
e2e_wait_for options
key Down                               # the difficulty's left arrow
key Right                              # its right arrow
key Return                             # Easy -> Normal (3)
keys Down 10                           # the walk stops at the last stop, "Back"
key Up                                 # "Play"
key Return
e2e_plan_normal_game "$planner" keys
read -r _ column row < <(grep '^cursor' "$E2E_WORK/plan")
# First a block selected and the selection emptied again with Backspace.
key space
key BackSpace
while read -r word c r value; do
    [ "$word" = cell ] || continue
    [ "$c" -gt "$column" ] && keys Right $((c - column))
    [ "$c" -lt "$column" ] && keys Left $((column - c))
    [ "$r" -gt "$row" ] && keys Up $((r - row))
    [ "$r" -lt "$row" ] && keys Down $((row - r))
    column=$c row=$r
    e2e_log "select $value at cell $c,$r"
    key space
done <"$E2E_WORK/plan"
e2e_check_clear_counted
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/cleared.png" "$E2E_SHOTS/keyboard.png"

key Escape
# The question covers the field and the read-outs beside it. (A box over a game this far in
# resembles the tutorial's pictures as much as the stored quit box, so the box itself is checked.)
sleep 1
e2e_shot "$E2E_WORK/quitbox.png"
d=$(e2e_region_distance "$E2E_WORK/cleared.png" "$E2E_WORK/quitbox.png" 460x260+282+250)
awk -v d="$d" 'BEGIN { exit !(d > 0.1) }' || e2e_fail "Escape did not ask whether to quit ($d)"
e2e_log "the quit question showed (region distance $d)"
key y
e2e_wait_for results
key Down                               # "Done"
key Return
e2e_wait_for title
key Up                                 # from nothing, Up marks the last stop: "Language" in the corner
key Up                                 # and the one above it: "Exit"
key Return
e2e_wait_for exitscreen 20
# The exit button shows once the countdown is over: keep marking and pressing it.
for _ in $(seq 1 60); do
    kill -0 "$E2E_GAME_PID" 2>/dev/null || break
    xdotool key --window "$E2E_WINDOW" Down Return 2>/dev/null || true
    sleep 0.25
done
kill -0 "$E2E_GAME_PID" 2>/dev/null && e2e_fail "Enter on the exit button did not end the game"
wait "$E2E_GAME_PID" && status=0 || status=$?
E2E_GAME_PID=
[ "$status" -eq 0 ] || e2e_fail "the game ended with status $status"
e2e_log "PASS"
