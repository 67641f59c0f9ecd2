#!/usr/bin/env bash
# M on the title screen turns the music down, then off, then up again; the levels show at the top
# of the screen. The game's mixed output is recorded by OpenAL's wave writer and measured between
# the presses.
#   music_volume.sh <e2e_wav_level binary>
# Env: KELVADO_BIN_DIR (built game and data), KELVADO_SOURCE_DIR.
set -euo pipefail
level_tool=$1
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"
e2e_require_tools
E2E_EXPECTED="$E2E_HERE/expected"
E2E_WORK=$(mktemp -d /tmp/kv-e2e-XXXXXX)
trap 'e2e_cleanup; rm -rf "$E2E_WORK"' EXIT
export E2E_WORK
wav="$E2E_WORK/out.wav"
printf '[general]\nfrequency=44100\nchannels=stereo\nsample-type=int16\n[wave]\nfile=%s\n' "$wav" \
    >"$E2E_WORK/alsoft.conf"
export ALSOFT_CONF="$E2E_WORK/alsoft.conf"
E2E_ALSOFT_DRIVERS=wave
e2e_start_x
e2e_start_game

e2e_wait_for title 30
# Seconds of sound the writer has put down so far (stereo, 16 bits, 44100 frames a second).
recorded() { awk -v b="$(stat -c %s "$wav")" 'BEGIN { printf "%.3f", (b - 44) / 176400 }'; }
# The loudness of the next 2.5 seconds of music.
listen() {
    local from
    sleep 0.6 # the change and the writer's buffers settle
    from=$(recorded)
    sleep 2.5
    "$level_tool" "$wav" "$from" "$(recorded)"
}
sleep 2 # the title music fades in
full=$(listen)
e2e_shot "$E2E_WORK/before.png"
xdotool key --window "$E2E_WINDOW" m
sleep 0.3
e2e_shot "$E2E_WORK/shown.png"
half=$(listen)
xdotool key --window "$E2E_WINDOW" m
off=$(listen)
xdotool key --window "$E2E_WINDOW" m
again=$(listen)
e2e_shot "$E2E_WORK/gone.png"
e2e_log "music level: full $full, half $half, off $off, full again $again"

awk -v f="$full" 'BEGIN { exit !(f > 300) }' || e2e_fail "no music on the mixed output ($full)"
# Music is no steady tone: the half level is judged loosely, silence strictly.
awk -v f="$full" -v h="$half" 'BEGIN { exit !(h > 0.2 * f && h < 0.8 * f) }' ||
    e2e_fail "the first M did not halve the music ($full -> $half)"
awk -v f="$full" -v o="$off" 'BEGIN { exit !(o < 0.02 * f) }' || e2e_fail "the second M did not silence the music ($off)"
awk -v f="$full" -v a="$again" 'BEGIN { exit !(a > 0.5 * f) }' || e2e_fail "the third M did not bring the music back ($again)"
# The levels showed at the top of the screen, and went again.
d=$(e2e_region_distance "$E2E_WORK/before.png" "$E2E_WORK/shown.png" 400x60+312+5)
awk -v d="$d" 'BEGIN { exit !(d > 0.03) }' || e2e_fail "the levels did not show ($d)"
d=$(e2e_region_distance "$E2E_WORK/before.png" "$E2E_WORK/gone.png" 400x60+312+5)
awk -v d="$d" 'BEGIN { exit !(d < 0.03) }' || e2e_fail "the levels stayed on screen ($d)"
e2e_log "PASS"
