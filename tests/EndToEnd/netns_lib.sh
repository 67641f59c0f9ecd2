# The two games' own LAN for the network end-to-end runs, sourced after e2e_lib.sh: a pair of
# network namespaces joined by a veth pair, a private X server per game outside them, and each
# game started inside its namespace with its log lines stamped by the moment they were written.
# The caller names NS_HOST, NS_JOIN, IF_HOST, IF_JOIN, SUBNET, HOST_IP, JOIN_IP and WORK (a fresh
# folder) first, and may put VAR=value words for the games' environment in GAME_ENV. Nothing of it
# reaches a real network: the games see only the pair's two addresses and their own loopback.
# Sourcing makes the pair, both X servers and both games, and finds their windows (WIN_HOST,
# WIN_JOIN); a run without the right to make namespaces is skipped (77).
GAME_ENV=("${GAME_ENV[@]}")
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    ip netns del "$NS_HOST" 2>/dev/null || true
    ip netns del "$NS_JOIN" 2>/dev/null || true
    ip link del "$IF_HOST" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
E2E_WORK=$WORK

log() { echo "[$(date +%T.%N | cut -c1-12)] $*"; }
fail() {
    log "FAIL: $*"
    for side in host join; do
        echo "--- $side log (last lines)"
        tail -n 30 "$WORK/$side.log" 2>/dev/null || true
    done
    exit 1
}

if ! ip netns add "$NS_HOST" 2>/dev/null; then
    echo "SKIPPED: cannot create network namespaces (ip netns needs root)"
    exit $E2E_SKIP
fi
ip netns add "$NS_JOIN"
ip link add "$IF_HOST" type veth peer name "$IF_JOIN"
ip link set "$IF_HOST" netns "$NS_HOST"
ip link set "$IF_JOIN" netns "$NS_JOIN"
ip -n "$NS_HOST" addr add "$HOST_IP/24" dev "$IF_HOST"
ip -n "$NS_JOIN" addr add "$JOIN_IP/24" dev "$IF_JOIN"
for ns in "$NS_HOST" "$NS_JOIN"; do
    ip -n "$ns" link set lo up
done
ip -n "$NS_HOST" link set "$IF_HOST" up
ip -n "$NS_JOIN" link set "$IF_JOIN" up
for ns in "$NS_HOST" "$NS_JOIN"; do
    others=$(ip -n "$ns" -o link show | awk -F': ' '{ print $2 }' | sed 's/@.*//' | grep -v -e '^lo$' -e "^$IF_HOST$" -e "^$IF_JOIN$" || true)
    [ -z "$others" ] || fail "namespace $ns has other interfaces: $others"
done
log "LAN $SUBNET.0/24 between $NS_HOST ($HOST_IP) and $NS_JOIN ($JOIN_IP)"

# A private X server per game (no command substitution around the servers and games: it would
# wait for every process that inherited its pipe). Sets DISPLAY_<SIDE>.
start_x() {
    local side=$1 fd_file="$WORK/$1.display" i
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$fd_file" >"$WORK/$side.xvfb.log" 2>&1 &
    PIDS+=($!)
    for i in $(seq 1 100); do
        [ -s "$fd_file" ] && break
        sleep 0.1
    done
    [ -s "$fd_file" ] || fail "Xvfb for $side did not start"
    printf -v "DISPLAY_${side^^}" ':%s' "$(head -n1 "$fd_file")"
}
start_x host
start_x join

# Every log line carries the moment it was written (microseconds, without a process per line),
# so that the two games' lines compare.
stamp() {
    local line
    while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done
}

# Sets PID_<SIDE> (the game itself: ip netns exec and env exec into it).
start_game() {
    local side=$1 ns=$2 display=$3
    (cd "$KELVADO_BIN_DIR" && exec ip netns exec "$ns" env DISPLAY="$display" KELVADO_NO_MESSAGE_BOX=1 \
        "${GAME_ENV[@]}" SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        ./kelvado /windowed /noupdate /log) > >(stamp >"$WORK/$side.log") 2>&1 &
    PIDS+=($!)
    printf -v "PID_${side^^}" '%s' "$!"
}
start_game host "$NS_HOST" "$DISPLAY_HOST"
start_game join "$NS_JOIN" "$DISPLAY_JOIN"

# Sets WIN_<SIDE>.
find_window() {
    local side=$1 display=$2 pid=$3 window="" i
    for i in $(seq 1 300); do
        window=$(DISPLAY=$display xdotool search --name '^Kelvado' 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the $side game ended during start-up"
        sleep 0.1
    done
    [ -n "$window" ] || fail "no game window on $display"
    printf -v "WIN_${side^^}" '%s' "$window"
}
find_window host "$DISPLAY_HOST" "$PID_HOST"
find_window join "$DISPLAY_JOIN" "$PID_JOIN"
