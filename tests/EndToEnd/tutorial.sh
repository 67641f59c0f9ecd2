#!/usr/bin/env bash
# The Kelvado-mode lesson through the real window: "How To Play" on the title screen, "Basic
# Gameplay", then every message read with Return and every block the instructions ask for
# clicked, until the finished lesson returns to the title screen.
#   tutorial.sh
# Env: KELVADO_BIN_DIR; E2E_SHOTS=<dir> keeps the first message's screenshot as tutorial.png;
# E2E_RECORD=1 rewrites the expected pictures.
set -euo pipefail
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"
e2e_begin

# The lesson's field never changes: the middle of the block in column $1, row $2 from the bottom.
cell() { echo "$((389 + 55 * $1 + 27)) $((61 + 660 - 55 - 55 * $2 + 27))"; }
click_cell() {
    local at
    at=$(cell "$1" "$2")
    e2e_log "click column $1 row $2 ($3)"
    # shellcheck disable=SC2086
    e2e_click $at
    sleep 0.3
}
read_message() {
    xdotool key --window "$E2E_WINDOW" Return
    sleep 0.4
}

e2e_wait_for title 30
e2e_click 512 593                      # "How To Play"
e2e_wait_for tutorials
e2e_click 512 275                      # "Basic Gameplay"
e2e_wait_for tutorial 15 0.10          # "Let's start by clearing the 6 ..."
[ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/tutorial-full.png" "$E2E_SHOTS/tutorial.png"
[ -n "${E2E_RECORD:-}" ] && exit 0

read_message
click_cell 0 0 "a 2"
read_message
click_cell 1 0 "a 3"
read_message
e2e_shot "$E2E_WORK/before-clear.png"
click_cell 3 2 "the 6"
e2e_shot "$E2E_WORK/after-clear.png"
# The 6's cell is empty now (what stood on it waits under the next message).
d=$(e2e_region_distance "$E2E_WORK/before-clear.png" "$E2E_WORK/after-clear.png" 55x55+554+556)
awk -v d="$d" 'BEGIN { exit !(d > 0.02) }' || e2e_fail "the 2, 3 and 6 were not cleared ($d)"
e2e_log "the 6 is cleared"
for message in 4 5 6 7 8; do
    read_message
done
sleep 1                                # the columns that lost a block fall into place
click_cell 0 1 "a 3"
click_cell 0 2 "another 3"
click_cell 0 0 "a 2"
click_cell 4 4 "the 18"
read_message
read_message
e2e_wait_for title 15
e2e_log "PASS"
