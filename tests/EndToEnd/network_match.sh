#!/usr/bin/env bash
# A whole networked match between two copies of the game on a LAN of their own: two network
# namespaces joined by a veth pair, one game in each, each on a private X server. Nothing of it
# reaches a real network: the games see only the pair's two addresses and their own loopback.
#
# The host creates a LAN game, the other player joins and gets ready, the host presses Play: both
# games reach the versus screen within the countdown. The host clears a product and then its
# neighbour, which continues the chain: that attack row lands on the other player's field. The
# host then leaves the match (Escape, then Yes): the other player wins, and both games say so.
# Leave on the results brings both back to their room. Figures (not checked): the time from a
# clear to the other game taking the picture that shows it, bytes a second on the wire per side,
# and each game's CPU while the match runs.
#   network_match.sh <e2e_field_plan binary>
# Env: KELVADO_BIN_DIR (the built game and data); E2E_SEED (the games' random seed, 16 by
# default, which deals the match); E2E_MEASURE_SECONDS (how long the match runs measured, 10 by default);
# E2E_SHOTS=<dir> keeps screenshots.
# Needs root (ip netns), Xvfb and xdotool; skips (77) without them.
set -euo pipefail
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"

planner=${1:?usage: network_match.sh <e2e_field_plan binary>}
SEED=${E2E_SEED:-16}
MEASURE=${E2E_MEASURE_SECONDS:-10}

for tool in ip Xvfb xdotool import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is not installed"; exit $E2E_SKIP; }
done

# Names and a subnet nobody else uses: the process id picks them.
tag=$$
NS_HOST="kvmatch-${tag}-host"
NS_JOIN="kvmatch-${tag}-join"
IF_HOST="kmh${tag}"
IF_JOIN="kmj${tag}"
SUBNET="10.$((200 + tag % 50)).$(((tag / 50) % 250))"
HOST_IP="$SUBNET.1"
JOIN_IP="$SUBNET.2"

WORK=$(mktemp -d /tmp/kv-e2e-match-XXXXXX)
GAME_ENV=(KELVADO_RANDOM_SEED="$SEED")
source "$E2E_HERE/netns_lib.sh"

# wait_log SIDE TEXT [SECONDS]: until the side's log holds the text.
wait_log() {
    local side=$1 text=$2 seconds=${3:-20} deadline
    deadline=$(($(date +%s) + seconds))
    until grep -qF -- "$text" "$WORK/$side.log"; do
        [ "$(date +%s)" -lt "$deadline" ] || fail "$side never logged: $text"
        sleep 0.1
    done
}
lines_of() { wc -l <"$WORK/$1.log"; }
# wait_log_after SIDE LINE TEXT [SECONDS]: until a line after line LINE holds the text.
wait_log_after() {
    local side=$1 mark=$2 text=$3 seconds=${4:-20} deadline
    deadline=$(($(date +%s) + seconds))
    until tail -n +"$((mark + 1))" "$WORK/$side.log" | grep -qF -- "$text"; do
        [ "$(date +%s)" -lt "$deadline" ] || fail "$side never logged: $text"
        sleep 0.1
    done
}
# The time of the first line holding the text, at or after line $3 (default 1).
time_of() { tail -n +"${3:-1}" "$WORK/$1.log" | grep -F -- "$2" | head -n1 | cut -d' ' -f1; }

display_of() { if [ "$1" = host ]; then echo "$DISPLAY_HOST"; else echo "$DISPLAY_JOIN"; fi; }
window_of() { if [ "$1" = host ]; then echo "$WIN_HOST"; else echo "$WIN_JOIN"; fi; }
click() {
    DISPLAY=$(display_of "$1") xdotool mousemove --window "$(window_of "$1")" "$2" "$3" click 1
    sleep 0.15
}
key() {
    DISPLAY=$(display_of "$1") xdotool key --window "$(window_of "$1")" "$2"
    sleep 0.15
}
shot() {
    [ -n "${E2E_SHOTS:-}" ] || return 0
    DISPLAY=$(display_of "$1") import -window root "$E2E_SHOTS/match-$1-$2.png" 2>/dev/null || true
}

# Where things are on the 1024 x 768 screen (the layouts of the game's data).
TITLE_TWO_PLAYERS="512 446"
TYPE_LOCAL_NETWORK="512 216"
LOBBY_CREATE="331 565"
LOBBY_JOIN="691 565"
LOBBY_FIRST_ROW="490 160"
READY_PLAY="813 666"
RESULTS_LEAVE="855 621"
THE_GAME="Unknown's Kelvado game"

wait_log host "First frame presented" 40
wait_log join "First frame presented" 40
wait_log host "Entering game..."
sleep 1

# Both to the LAN lobby; the host creates a game and the other player joins it.
to_lobby() {
    click "$1" $TITLE_TWO_PLAYERS
    wait_log "$1" "Local network address" 10
    sleep 0.6 # the screen's switch
    click "$1" $TYPE_LOCAL_NETWORK
    wait_log "$1" "Created LAN listener on port 32053"
}
to_lobby join
to_lobby host
sleep 0.6
click host $LOBBY_CREATE
wait_log host "Announcing the game on the local network (TCP port 55231)"
wait_log join "Game listed: $THE_GAME ($HOST_IP:55231)"
click join $LOBBY_FIRST_ROW
click join $LOBBY_JOIN
wait_log join "Connected TCP connection"
wait_log host "Another player joined the game"
sleep 0.6

# Ready, and Play: both start the match, the joined player when the start message comes.
click join $READY_PLAY
wait_log join "Ready: yes"
wait_log host "the other player is ready"
click host $READY_PLAY
wait_log host "Versus match, round 1: seed" 10
wait_log join "Versus match, round 1: seed" 10
host_start=$(time_of host "Versus match, round 1: seed")
join_start=$(time_of join "Versus match, round 1: seed")
awk -v a="$host_start" -v b="$join_start" 'BEGIN { d = b - a; if (d < 0) d = -d; exit !(d < 3.0) }' ||
    fail "the two games started the match more than a countdown apart"
match_line=$(grep -F "Versus match, round 1: seed" "$WORK/host.log" | head -n1)
match_seed=$(sed -E 's/.*seed ([0-9]+), difficulties ([0-9]+) and ([0-9]+).*/\1/' <<<"$match_line")
host_level=$(sed -E 's/.*seed ([0-9]+), difficulties ([0-9]+) and ([0-9]+).*/\2/' <<<"$match_line")
[ "$(grep -F "Versus match, round 1: seed" "$WORK/join.log" | head -n1 | sed -E 's/.*(seed .*)/\1/')" = \
    "$(sed -E 's/.*(seed .*)/\1/' <<<"$match_line")" ] || fail "the games start different matches"
log "match seed $match_seed, host difficulty $host_level"

# The host's field as it will stand once play begins (the countdown ends 3 s after the start).
E2E_PLAN_VERSUS=1 E2E_PLAN_CHAIN=1 "$planner" "$KELVADO_BIN_DIR" "$match_seed" 1 "$host_level" \
    >"$WORK/plan" 2>"$WORK/plan.err" ||
    fail "no chain of two clears on the field of seed $match_seed (another E2E_SEED deals another): $(cat "$WORK/plan.err")"
played_from=$(awk -v t="$host_start" 'BEGIN { printf "%.6f", t + 3.0 }')
sleep 4.0  # the countdown ends 3 s after the start; a click before that is not taken
shot host playing
shot join playing

# Clicks the planned blocks where they are now: each group's positions hold at its "at" second of
# play, and the field has risen since. A group waits until the fall after the last clear is over.
rise=$(awk '/^rise/ { print $2 }' "$WORK/plan")
group_at=""
last_clear=""
host_mark=$(lines_of host)
while read -r word x y value; do
    case "$word" in
    at)
        if [ -n "$group_at" ]; then
            # What the plan let fall after the clear takes (at - previous at) seconds.
            wait_for=$(awk -v c="$last_clear" -v a="$x" -v p="$group_at" -v n="$EPOCHREALTIME" \
                'BEGIN { w = c + (a - p) + 0.3 - n; printf "%.3f", (w > 0 ? w : 0) }')
            sleep "$wait_for"
        fi
        group_at=$x
        ;;
    click)
        yy=$(awk -v y="$y" -v r="$rise" -v t="$group_at" -v a="$played_from" -v b="$EPOCHREALTIME" \
            'BEGIN { printf "%d", y - r * (b - a - t) }')
        log "click $value at $x,$yy"
        click host "$x" "$yy"
        last_clear=$EPOCHREALTIME
        ;;
    esac
done <"$WORK/plan"

# The second clear continued the chain: an attack goes to the other player and lands there.
wait_log_after host "$host_mark" "Cleared a product of" 5
wait_log host "chain 2" 5
wait_log host "Attack 1 sent" 5
wait_log join "Attack 1 received" 5
wait_log join "Attack rows landed on this field: 1" 5
shot join attacked

# The match runs on a while, measured: bytes on the wire each way and each game's CPU.
counters() {
    ip netns exec "$NS_HOST" cat "/sys/class/net/$IF_HOST/statistics/rx_bytes" "/sys/class/net/$IF_HOST/statistics/tx_bytes" |
        paste -sd' '
}
cpu_ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }
read -r rx_before tx_before <<<"$(counters)"
cpu_host_before=$(cpu_ticks "$PID_HOST")
cpu_join_before=$(cpu_ticks "$PID_JOIN")
measure_from=$EPOCHREALTIME
sleep "$MEASURE"
read -r rx_after tx_after <<<"$(counters)"
cpu_host_after=$(cpu_ticks "$PID_HOST")
cpu_join_after=$(cpu_ticks "$PID_JOIN")
measured=$(awk -v a="$measure_from" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')
grep -qF "Match result here" "$WORK/host.log" && fail "the match ended before the host left it"

# The host leaves the match: the other player wins, and both games say so.
key host Escape
sleep 0.3
key host y
wait_log host "Match result here: lost" 10
wait_log join "Match result here: won" 10
wait_log join "Unknown wins: Unknown left the game." 10
sleep 0.5
shot host results
shot join results

# Leave on the results: both are back in their room.
click host $RESULTS_LEAVE
wait_log host "Back to the room after the match" 10
wait_log join "Back to the room after the match" 10
wait_log join "went back to the room" 10
sleep 0.6
shot host room-after
shot join room-after

for pid in "$PID_HOST" "$PID_JOIN"; do
    kill -0 "$pid" 2>/dev/null || fail "a game ended on its own"
done
grep -h "ERROR\|CRITICAL ERROR" "$WORK/host.log" "$WORK/join.log" | grep -v "Invalid resource ID" || true

# Each clear on the host, and the first line after it in which the other game took a picture
# with the new score.
paste <(grep -F "Cleared a product of" "$WORK/host.log" | cut -d' ' -f1) \
    <(grep -F "The other player's score:" "$WORK/join.log" | cut -d' ' -f1) >"$WORK/latency"
ticks=$(getconf CLK_TCK)
awk -v rxa="$rx_after" -v rxb="$rx_before" -v txa="$tx_after" -v txb="$tx_before" -v s="$measured" \
    -v ha="$cpu_host_after" -v hb="$cpu_host_before" -v ja="$cpu_join_after" -v jb="$cpu_join_before" \
    -v hz="$ticks" 'BEGIN {
    printf "[ figures  ] wire bytes a second: host sends %.0f, the other player sends %.0f\n", (txa - txb) / s, (rxa - rxb) / s
    printf "[ figures  ] CPU during the match: host %.1f %%, the other player %.1f %% of one core\n", (ha - hb) / hz / s * 100, (ja - jb) / hz / s * 100
}'
awk '{ printf "[ figures  ] clear to the other game'"'"'s picture: %.0f ms\n", ($2 - $1) * 1000 }' "$WORK/latency"
log "PASS"
