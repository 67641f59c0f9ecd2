#!/usr/bin/env bash
# A whole visit on the real window: title screen, play mode, Kelvado options at difficulty 3, one
# correct clear with the mouse, Escape and Yes, the results, back to the title and out through
# the exit screen.
#   play_through.sh <e2e_field_plan binary>
# Env: KELVADO_BIN_DIR (built game and data), KELVADO_SOURCE_DIR; E2E_SHOTS=<dir> keeps the
# full-size screenshots; E2E_RECORD=1 rewrites the expected pictures.
set -euo pipefail
planner=$1
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"
E2E_SEED=${E2E_SEED:-7}
e2e_begin

e2e_wait_for title 30
e2e_play_normal_game_and_clear "$planner"
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/cleared.png" "$E2E_SHOTS/ingame.png"

# Holding Ctrl makes the field rise far faster than it does on its own.
field=275x600+389+61
e2e_shot "$E2E_WORK/rest0.png"; sleep 0.6; e2e_shot "$E2E_WORK/rest1.png"
xdotool keydown --window "$E2E_WINDOW" Control_L; sleep 0.6; xdotool keyup --window "$E2E_WINDOW" Control_L
e2e_shot "$E2E_WORK/fast.png"
resting=$(e2e_region_distance "$E2E_WORK/rest0.png" "$E2E_WORK/rest1.png" "$field")
fast=$(e2e_region_distance "$E2E_WORK/rest1.png" "$E2E_WORK/fast.png" "$field")
e2e_log "field change in 0.6 s: on its own $resting, with Ctrl $fast"
awk -v r="$resting" -v f="$fast" 'BEGIN { exit !(f > 1.3 * r && f > 0.02) }' || e2e_fail "Ctrl did not speed the field up"

# The question covers the field and the read-outs beside it. A box over a game this far in
# resembles the tutorial's pictures as much as the stored quit box, so the box's own region is
# compared with the game just before Escape.
e2e_shot "$E2E_WORK/before-quit.png"
xdotool key --window "$E2E_WINDOW" Escape
deadline=$(($(date +%s) + 15))
while :; do
    sleep 0.5
    e2e_shot "$E2E_WORK/quitbox.png"
    d=$(e2e_region_distance "$E2E_WORK/before-quit.png" "$E2E_WORK/quitbox.png" 460x260+282+250)
    awk -v d="$d" 'BEGIN { exit !(d > 0.1) }' && break
    [ "$(date +%s)" -lt "$deadline" ] || e2e_fail "Escape did not ask whether to quit ($d)"
done
e2e_log "the quit question showed (region distance $d)"
xdotool key --window "$E2E_WINDOW" y
e2e_wait_for results
e2e_click 512 665                      # "Done"
e2e_wait_for title
e2e_leave_through_exit_screen
if [ -n "${E2E_SHOTS:-}" ]; then
    for name in title options results; do cp "$E2E_WORK/$name-full.png" "$E2E_SHOTS/$name.png"; done
fi
e2e_log "PASS"
