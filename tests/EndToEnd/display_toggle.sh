#!/usr/bin/env bash
# Alt+Enter on the title screen switches to full screen and back; the pictures survive both
# switches (the screen still looks like the title screen each time). Then the window is
# minimised: the game stops drawing and draws the title again once restored.
# Env: KELVADO_BIN_DIR; E2E_RECORD=1 rewrites the expected pictures.
set -euo pipefail
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"
e2e_begin
e2e_wait_for title 30
[ -n "${E2E_RECORD:-}" ] && exit 0

for mode in "full screen" "windowed"; do
    before=$(grep -c "Toggling" "$E2E_WORK/game.log" || true)
    xdotool key --window "$E2E_WINDOW" alt+Return
    for i in $(seq 1 50); do
        [ "$(grep -c "Toggling" "$E2E_WORK/game.log" || true)" -gt "$before" ] && break
        sleep 0.1
    done
    [ "$(grep -c "Toggling" "$E2E_WORK/game.log" || true)" -gt "$before" ] || e2e_fail "Alt+Enter did not toggle to $mode"
    E2E_WINDOW=$(xdotool search --name '^Kelvado' | head -n1)
    sleep 0.5
    e2e_wait_for title 10
    e2e_log "$mode keeps the title screen"
done
grep -q "Failed to reinitialize" "$E2E_WORK/game.log" && e2e_fail "the graphics did not come back after a toggle"

# Without a window manager the window is minimised by setting the state a window manager would.
# The game notes in its log when it stops and starts drawing; CPU use is logged for information
# only (an idle frame costs so little that it no longer tells drawing from not drawing).
if command -v xprop >/dev/null 2>&1; then
    cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$E2E_GAME_PID/stat"; }
    busy() { local a b; a=$(cpu_ticks); sleep 2; b=$(cpu_ticks); echo $((b - a)); }
    wait_for_log() {
        for i in $(seq 1 50); do
            grep -q "$1" "$E2E_WORK/game.log" && return 0
            sleep 0.1
        done
        return 1
    }
    drawing=$(busy)
    xprop -id "$E2E_WINDOW" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN
    wait_for_log "Window minimised: drawing stops" || e2e_fail "the game did not see that it was minimised"
    minimised=$(busy)
    xprop -id "$E2E_WINDOW" -f _NET_WM_STATE 32a -set _NET_WM_STATE ""
    wait_for_log "Window restored: drawing again" || e2e_fail "the game did not see that it was restored"
    e2e_log "CPU ticks in 2 s: drawing $drawing, minimised $minimised"
    e2e_wait_for title 10
else
    e2e_log "xprop is missing: the minimise check is left out"
fi
e2e_log "PASS"
