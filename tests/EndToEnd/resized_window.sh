#!/usr/bin/env bash
# The window resized to 1600 x 900 shows the whole frame scaled to 1200 x 900 between black bars;
# clicks at the scaled positions reach the menus, and clicks on the scaled field clear a product.
#   resized_window.sh <e2e_field_plan binary>
# Env: KELVADO_BIN_DIR (built game and data), KELVADO_SOURCE_DIR.
set -euo pipefail
planner=$1
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"
E2E_SEED=${E2E_SEED:-7}
E2E_SCREEN=1600x1000x24
e2e_begin

# Where the window's drawing area lies on the screen.
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
E2E_FRAME_GEOMETRY="1024x768+$X+$Y"
e2e_wait_for title 30

# Into the screen's corner first, so that the larger window stays on the screen.
xdotool windowmove --sync "$E2E_WINDOW" 0 0 || xdotool windowmove "$E2E_WINDOW" 0 0
xdotool windowsize --sync "$E2E_WINDOW" 1600 900 || xdotool windowsize "$E2E_WINDOW" 1600 900
sleep 1
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
[ "$WIDTH" -eq 1600 ] && [ "$HEIGHT" -eq 900 ] || e2e_fail "the window is ${WIDTH}x${HEIGHT}, not 1600x900"
# 900 / 768 of the frame's size, centred: 1200 x 900 with bars of 200 either side.
E2E_FRAME_GEOMETRY="1200x900+$((X + 200))+$Y"
e2e_wait_for title 15
# Nothing but black on the bars.
import -window root -crop "200x900+$X+$Y" +repage "$E2E_WORK/bar.png"
bar=$(convert "$E2E_WORK/bar.png" -format '%[fx:maxima]' info:)
awk -v m="$bar" 'BEGIN { exit !(m < 0.02) }' || e2e_fail "the bar beside the frame is not black ($bar)"

# A click at the window position that shows frame pixel (x, y).
sclick() {
    local wx wy
    wx=$(awk -v x="$1" 'BEGIN { printf "%d", 200 + (x + 0.5) * 1200 / 1024 }')
    wy=$(awk -v y="$2" 'BEGIN { printf "%d", (y + 0.5) * 900 / 768 }')
    e2e_click "$wx" "$wy"
}

e2e_play_normal_game_and_clear "$planner" sclick

xdotool key --window "$E2E_WINDOW" Escape
# The question covers the field and the read-outs beside it. (A box over a game this far in
# resembles the tutorial's pictures as much as the stored quit box, so the box itself is checked.)
sleep 1
e2e_shot "$E2E_WORK/quitbox.png"
d=$(e2e_region_distance "$E2E_WORK/cleared.png" "$E2E_WORK/quitbox.png" 460x260+282+250)
awk -v d="$d" 'BEGIN { exit !(d > 0.1) }' || e2e_fail "Escape did not ask whether to quit ($d)"
e2e_log "the quit question showed (region distance $d)"
xdotool key --window "$E2E_WINDOW" y
e2e_wait_for results
e2e_log "PASS"
