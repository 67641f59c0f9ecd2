#!/usr/bin/env bash
# Two copies of the game on a LAN of their own: two network namespaces joined by a veth pair, one
# game in each, each on a private X server. Nothing of it reaches a real network: the games see
# only the pair's two addresses (and their own loopback), so their broadcasts stay inside it.
#
# The host creates a LAN game; the other lobby lists it, drops it when the host goes back, lists
# it again and joins; both pre-game screens show both players and difficulties; the joined player
# gets ready, the host presses Play and the match starts on both; the host leaves the match and
# loses it, both see that and Leave brings both back to the room; the host leaves the room and the
# other player is back in a lobby without the game. Then a direct game is joined at an address of a second
# network the host does not announce on. Timings are printed as figures (not checked).
#   network_lan.sh
# Env: KELVADO_BIN_DIR (the built game and data); E2E_SHOTS=<dir> keeps screenshots.
# Needs root (ip netns), Xvfb and xdotool; skips (77) without them.
set -euo pipefail
E2E_HERE=$(cd "$(dirname "$0")" && pwd)
source "$E2E_HERE/e2e_lib.sh"

for tool in ip Xvfb xdotool import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is not installed"; exit $E2E_SKIP; }
done

# Names and a subnet nobody else uses: the process id picks them.
tag=$$
NS_HOST="kvnet-${tag}-host"
NS_JOIN="kvnet-${tag}-join"
IF_HOST="kvh${tag}"
IF_JOIN="kvj${tag}"
SUBNET="10.$((200 + tag % 50)).$(((tag / 50) % 250))"
HOST_IP="$SUBNET.1"
JOIN_IP="$SUBNET.2"
# The second network between the two, for the direct game.
VPN_SUBNET="172.$((16 + tag % 16)).$(((tag / 16) % 250))"
VPN_HOST="$VPN_SUBNET.1"
VPN_JOIN="$VPN_SUBNET.2"

WORK=$(mktemp -d /tmp/kv-e2e-net-XXXXXX)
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
# Lines after the line numbered $2 that hold the text (for texts that come again).
count_after() { tail -n +"$(($2 + 1))" "$WORK/$1.log" | grep -cF -- "$3" || true; }
lines_of() { wc -l <"$WORK/$1.log"; }
# The time of the first line holding the text, at or after line $3 (default 1).
time_of() { tail -n +"${3:-1}" "$WORK/$1.log" | grep -F -- "$2" | head -n1 | cut -d' ' -f1; }

click() {
    local side=$1 x=$2 y=$3 display window
    if [ "$side" = host ]; then display=$DISPLAY_HOST window=$WIN_HOST; else display=$DISPLAY_JOIN window=$WIN_JOIN; fi
    DISPLAY=$display xdotool mousemove --window "$window" "$x" "$y" click 1
    sleep 0.15
}
shot() {
    [ -n "${E2E_SHOTS:-}" ] || return 0
    local display
    if [ "$1" = host ]; then display=$DISPLAY_HOST; else display=$DISPLAY_JOIN; fi
    DISPLAY=$display import -window root "$E2E_SHOTS/net-$1-$2.png" 2>/dev/null || true
}

# Where things are on the 1024 x 768 screen (the layouts of the game's data).
TITLE_TWO_PLAYERS="512 446"
TYPE_LOCAL_NETWORK="512 216"
TYPE_DIRECT="512 254"
LOBBY_CREATE="331 565"
LOBBY_JOIN="691 565"
LOBBY_FIRST_ROW="490 160"
BACK="134 661"
READY_PLAY="813 666"
LEAVE="855 621"
HOST_DIFF_UP="350 208"
JOIN_DIFF_DOWN="800 252"
THE_GAME="Unknown's Kelvado game"

wait_log host "First frame presented" 40
wait_log join "First frame presented" 40
# The games chose the pair's addresses themselves: the first interface that can broadcast.
wait_log host "Entering game..."
sleep 1

to_lobby() {
    click "$1" $TITLE_TWO_PLAYERS
    wait_log "$1" "Local network address" 10
    sleep 0.6 # the screen's switch
    click "$1" $TYPE_LOCAL_NETWORK
}
to_lobby join
wait_log join "Created LAN listener on port 32053"
wait_log join "Local network address $JOIN_IP, mask 255.255.255.0 ($IF_JOIN)"
to_lobby host
wait_log host "Created LAN listener on port 32053"
sleep 0.6
shot join lobby-empty

# The update thread's cost while the lobby only listens.
thread_cpu_ns() {
    local pid=$1 task
    for task in /proc/"$pid"/task/*; do
        if [ "$(cat "$task/comm" 2>/dev/null)" = kv-net-update ]; then
            if [ -r "$task/schedstat" ]; then
                cut -d' ' -f1 "$task/schedstat"
            else
                awk '{ printf "%d\n", ($14 + $15) * 10000000 }' "$task/stat"
            fi
            return 0
        fi
    done
    echo -1
}
cpu_before=$(thread_cpu_ns "$PID_JOIN")
sleep 10
cpu_after=$(thread_cpu_ns "$PID_JOIN")
[ "$cpu_before" -ge 0 ] || fail "no network update thread in the joining game"
idle_cpu=$(awk -v a="$cpu_before" -v b="$cpu_after" 'BEGIN { printf "%.3f", (b - a) / 1e9 / 10 * 100 }')

# The host creates a game; the other lobby lists it.
mark=$(lines_of host)
click host $LOBBY_CREATE
wait_log host "Listening on port 55231 for TCP connection"
wait_log host "Announcing the game on the local network (TCP port 55231)"
wait_log join "Game listed: $THE_GAME ($HOST_IP:55231)"
announced=$(time_of host "Announcing the game on the local network" "$mark")
listed=$(time_of join "Game listed: $THE_GAME")
shot host waiting
shot join lobby-listed

# The host goes back: its game is dropped at once, not after ten seconds.
click host $BACK
wait_log join "Game removed from the list: $HOST_IP:55231 closed it" 5
sleep 0.6
mark_join=$(lines_of join)
click host $LOBBY_CREATE
deadline=$(($(date +%s) + 10))
until [ "$(count_after join "$mark_join" "Game listed: $THE_GAME ($HOST_IP:55231)")" -ge 1 ]; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "the game was not listed again"
    sleep 0.1
done

# Join it.
click join $LOBBY_FIRST_ROW
click join $LOBBY_JOIN
wait_log join "Attempting TCP connection at IP $HOST_IP:55231"
wait_log join "Connected TCP connection"
wait_log host "Another player joined the game"
sleep 0.6

# Each side sets its own difficulty: the host Normal (3), the joined player Really Easy (1).
click host $HOST_DIFF_UP
click join $JOIN_DIFF_DOWN
both="Pre-game screen shows Unknown (Normal) vs. Unknown (Really Easy)"
wait_log host "$both"
wait_log join "$both"
shot host pregame
shot join pregame

# Ready, and the host sees it.
mark=$(lines_of join)
click join $READY_PLAY
wait_log join "Ready: yes"
wait_log host "$both, the other player is ready"
pressed=$(time_of join "Ready: yes" "$mark")
seen=$(time_of host "$both, the other player is ready")

# The host asks to start and hears the answer.
click host $READY_PLAY
wait_log host "Asking the other player to start the game"
wait_log join "The host asked to start the game; answering ready"
wait_log host "The other player answered the start request: ready"

# The match starts on both; the host leaves it (Escape, then Yes) and loses; Leave on the results
# brings both back to the room.
wait_log host "Versus match, round 1"
wait_log join "Versus match, round 1"
started_host=$(time_of host "Starting the match")
started_join=$(time_of join "Versus match, round 1")
sleep 1
shot host match
DISPLAY=$DISPLAY_HOST xdotool key --window "$WIN_HOST" Escape
sleep 0.6
DISPLAY=$DISPLAY_HOST xdotool key --window "$WIN_HOST" y
wait_log host "Unknown wins: Unknown left the game."
wait_log join "Unknown wins: Unknown left the game."
sleep 0.6
shot join results
click host $LEAVE
wait_log host "Back to the room after the match"
wait_log join "Back to the room after the match"
sleep 0.6

# The host leaves: the other player is back in a lobby that does not list the game.
mark_join=$(lines_of join)
click host $BACK
wait_log join "The connection to the host was lost" 15
wait_log join "Created LAN listener on port 32053"
sleep 3
[ "$(count_after join "$mark_join" "Game listed:")" -eq 0 ] || fail "the lobby lists a game the host left"
shot join lobby-after

# A direct game joined through an address the host announces nothing on: a second network
# between the two computers (a VPN, a second card), added while the games run. The host's
# listener hears on every address and names them all.
ip -n "$NS_HOST" addr add "$VPN_HOST/24" dev "$IF_HOST"
ip -n "$NS_JOIN" addr add "$VPN_JOIN/24" dev "$IF_JOIN"
DISPLAY=$DISPLAY_JOIN xdotool key --window "$WIN_JOIN" Return # the notice that the host left
sleep 0.6
click join $BACK
click host $BACK
sleep 0.6
mark=$(lines_of host)
click host $TYPE_DIRECT
sleep 0.6
DISPLAY=$DISPLAY_HOST xdotool key --window "$WIN_HOST" h
wait_log host "Another player can join at port 55231 of $HOST_IP, $VPN_HOST, 127.0.0.1"
shot host direct-waiting
mark_join=$(lines_of join)
click join $TYPE_DIRECT
sleep 0.6
DISPLAY=$DISPLAY_JOIN xdotool key --window "$WIN_JOIN" j
sleep 0.6
DISPLAY=$DISPLAY_JOIN xdotool type --window "$WIN_JOIN" --delay 50 "$VPN_HOST:55231"
DISPLAY=$DISPLAY_JOIN xdotool key --window "$WIN_JOIN" Return
wait_log join "Attempting TCP connection at IP $VPN_HOST:55231"
deadline=$(($(date +%s) + 10))
until [ "$(count_after join "$mark_join" "Connected TCP connection")" -ge 1 ] &&
    [ "$(count_after host "$mark" "Another player joined the game")" -ge 1 ]; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "the direct game was not joined at $VPN_HOST"
    sleep 0.1
done
shot join direct-joined

for pid in "$PID_HOST" "$PID_JOIN"; do
    kill -0 "$pid" 2>/dev/null || fail "a game ended on its own"
done
grep -h "ERROR\|CRITICAL ERROR" "$WORK/host.log" "$WORK/join.log" | grep -v "Invalid resource ID" || true
awk -v a="$announced" -v b="$listed" -v p="$pressed" -v s="$seen" -v c="$idle_cpu" \
    -v h="$started_host" -v j="$started_join" 'BEGIN {
    printf "[ figures  ] first announcement to the lobby line: %.0f ms\n", (b - a) * 1000
    printf "[ figures  ] ready press to the host seeing it: %.0f ms\n", (s - p) * 1000
    printf "[ figures  ] idle network update thread: %s %% of one core\n", c
    printf "[ figures  ] the host starting the match to the other computer starting it: %.0f ms\n", (j - h) * 1000
}'
log "PASS"
