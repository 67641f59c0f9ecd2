# Shared by the end-to-end scripts: a private X server, the game on it, screenshots compared
# loosely with stored expectations, and clicks in window coordinates.
# Needs: KELVADO_BIN_DIR; E2E_HERE (this folder) for e2e_begin, which sets E2E_EXPECTED (folder of
# expected pictures) and E2E_WORK (scratch folder).

E2E_SKIP=77
E2E_THRESHOLD=${E2E_THRESHOLD:-0.04}
E2E_SIZE=64x48

e2e_require_tools() {
    local tool
    for tool in Xvfb xdotool import compare convert; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIPPED: $tool is not installed (scripts/test installs xvfb, xdotool and imagemagick)"
            exit $E2E_SKIP
        fi
    done
}

# The start every script shares: tools checked, a scratch folder removed on exit with the X server
# and the game, then a private X server and the game on it.
e2e_begin() {
    e2e_require_tools
    E2E_EXPECTED="$E2E_HERE/expected"
    E2E_WORK=$(mktemp -d /tmp/kv-e2e-XXXXXX)
    trap 'e2e_cleanup; rm -rf "$E2E_WORK"' EXIT
    export E2E_WORK
    e2e_start_x
    e2e_start_game
}

e2e_log() { echo "[$(date +%T.%N | cut -c1-12)] $*"; }

e2e_fail() {
    e2e_log "FAIL: $*"
    e2e_shot "$E2E_WORK/failure.png" || true
    [ -n "${E2E_SHOTS:-}" ] && cp "$E2E_WORK/failure.png" "$E2E_SHOTS/failure.png" 2>/dev/null || true
    [ -f "$E2E_WORK/game.log" ] && tail -n 30 "$E2E_WORK/game.log"
    exit 1
}

# Starts a private X server (a 1024 x 768 screen, or E2E_SCREEN such as 2048x1536x24) on a free
# display and exports DISPLAY.
e2e_start_x() {
    local fd_file="$E2E_WORK/display"
    Xvfb -displayfd 9 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp 9>"$fd_file" >"$E2E_WORK/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
        [ -s "$fd_file" ] && break
        sleep 0.1
    done
    [ -s "$fd_file" ] || { cat "$E2E_WORK/xvfb.log"; e2e_fail "Xvfb did not start"; }
    export DISPLAY=":$(head -n1 "$fd_file")"
    e2e_log "X server on $DISPLAY"
}

# Starts the game with a fixed seed and any words of E2E_GAME_ARGS; E2E_GAME_PID is its process.
# Its sound goes nowhere unless E2E_ALSOFT_DRIVERS names another OpenAL back end (with the
# settings of ALSOFT_CONF).
e2e_start_game() {
    (cd "$KELVADO_BIN_DIR" && KELVADO_NO_MESSAGE_BOX=1 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS="${E2E_ALSOFT_DRIVERS:-null}" \
        KELVADO_RANDOM_SEED="${E2E_SEED:-7}" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        exec ./kelvado /windowed /noupdate /log ${E2E_GAME_ARGS:-}) >"$E2E_WORK/game.log" 2>&1 &
    E2E_GAME_PID=$!
    local i
    for i in $(seq 1 300); do
        E2E_WINDOW=$(xdotool search --name '^Kelvado' 2>/dev/null | head -n1 || true)
        [ -n "$E2E_WINDOW" ] && break
        kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the game ended during start-up"
        sleep 0.1
    done
    [ -n "$E2E_WINDOW" ] || e2e_fail "no game window"
}

# From the title screen through "Exit" and the exit screen's button to the end of the game, which
# must end well.
e2e_leave_through_exit_screen() {
    e2e_click 512 642 # "Exit"
    e2e_wait_for exitscreen 20
    # The exit button shows once the countdown is over: keep pressing where it appears.
    local i status
    for i in $(seq 1 60); do
        kill -0 "$E2E_GAME_PID" 2>/dev/null || break
        # The click that ends the game may find its window already gone.
        e2e_click 512 585 2>/dev/null || true
        sleep 0.25
    done
    kill -0 "$E2E_GAME_PID" 2>/dev/null && e2e_fail "the exit button did not end the game"
    wait "$E2E_GAME_PID" && status=0 || status=$?
    E2E_GAME_PID=
    [ "$status" -eq 0 ] || e2e_fail "the game ended with status $status"
}

e2e_cleanup() {
    # A polite signal would only take the game to its exit screen.
    [ -n "${E2E_GAME_PID:-}" ] && kill -KILL "$E2E_GAME_PID" 2>/dev/null
    [ -n "${E2E_XVFB_PID:-}" ] && kill "$E2E_XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    return 0
}

# A screenshot of the screen, or with E2E_FRAME_GEOMETRY (WxH+X+Y on the screen) of the game's
# frame shown there at another size, brought back to 1024 x 768 so that it compares as any other.
e2e_shot() {
    if [ -n "${E2E_FRAME_GEOMETRY:-}" ]; then
        import -window root -crop "$E2E_FRAME_GEOMETRY" +repage -resize '1024x768!' "$1" 2>/dev/null
    else
        import -window root "$1" 2>/dev/null
    fi
}

# Root mean square difference (0 to 1) between the thumbnail of the last screenshot and an
# expected picture.
e2e_thumb_distance() {
    { compare -metric RMSE "$E2E_WORK/thumb.png" "$1" null: 2>&1 || true; } | sed -E 's/.*\(([0-9.e-]+)\).*/\1/'
}

# Whether the screenshot is nearer than $3 to the expected picture named $2 and nearer to it than
# to any other expected picture. Prints the distance.
e2e_looks_like() {
    local shot=$1 name=$2 limit=$3 distance other picture
    convert "$shot" -resize "$E2E_SIZE!" "$E2E_WORK/thumb.png"
    distance=$(e2e_thumb_distance "$E2E_EXPECTED/$name.png")
    echo "$distance"
    awk -v d="$distance" -v t="$limit" 'BEGIN { exit !(d < t) }' || return 1
    for picture in "$E2E_EXPECTED"/*.png; do
        [ "$(basename "$picture" .png)" = "$name" ] && continue
        other=$(e2e_thumb_distance "$picture")
        awk -v d="$distance" -v o="$other" 'BEGIN { exit !(d < o) }' || return 1
    done
    return 0
}

# Waits (up to $2 seconds) until the screen looks like the expected picture named $1: nearer to it
# than to any other expected picture, and nearer than $3 (the in-game screens vary more, their
# blocks rise).
e2e_wait_for() {
    local name=$1 seconds=${2:-15} limit=${3:-$E2E_THRESHOLD} expected="$E2E_EXPECTED/$1.png" deadline
    local distance
    deadline=$(($(date +%s) + seconds))
    if [ -n "${E2E_RECORD:-}" ]; then
        sleep "${E2E_RECORD_DELAY:-3}"
        e2e_shot "$E2E_WORK/$name-full.png"
        convert "$E2E_WORK/$name-full.png" -resize "$E2E_SIZE!" "$expected"
        e2e_log "recorded $name"
        return 0
    fi
    while :; do
        # An uncompressed picture is much quicker to take than a PNG.
        e2e_shot "$E2E_WORK/now.ppm"
        if distance=$(e2e_looks_like "$E2E_WORK/now.ppm" "$name" "$limit"); then
            convert "$E2E_WORK/now.ppm" "$E2E_WORK/$name-full.png"
            e2e_log "screen $name (distance $distance)"
            return 0
        fi
        kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the game ended while waiting for $name"
        [ "$(date +%s)" -lt "$deadline" ] || e2e_fail "screen $name did not appear (distance $distance)"
        sleep 0.2
    done
}

# Waits (up to $2 seconds) for a line of the game's log holding the text $1.
e2e_wait_for_log() {
    local deadline=$(($(date +%s) + ${2:-15}))
    until grep -qF "$1" "$E2E_WORK/game.log"; do
        kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the game ended while waiting for '$1' in the log"
        [ "$(date +%s)" -lt "$deadline" ] || e2e_fail "the log never said '$1'"
        sleep 0.2
    done
    e2e_log "log: $1"
}

e2e_click() {
    xdotool mousemove --window "$E2E_WINDOW" "$1" "$2" click 1
    sleep 0.15
}

# Root mean square difference of the same region (WxH+X+Y) in two screenshots.
e2e_region_distance() {
    local a=$1 b=$2 region=$3
    convert "$a" -crop "$region" +repage "$E2E_WORK/ra.png"
    convert "$b" -crop "$region" +repage "$E2E_WORK/rb.png"
    { compare -metric RMSE "$E2E_WORK/ra.png" "$E2E_WORK/rb.png" null: 2>&1 || true; } | sed -E 's/.*\(([0-9.e-]+)\).*/\1/'
}

# A Normal game of Kelvado Mode with one planned product cleared and counted, pointing with the
# function named $2 (e2e_click by default; a script on a scaled window passes its own), from the
# title screen to the cleared field. $1 is the e2e_field_plan binary.
e2e_play_normal_game_and_clear() {
    local planner=$1 click=${2:-e2e_click}
    "$click" 512 397                    # "Play"
    e2e_wait_for playmode
    "$click" 727 396                    # "Kelvado Mode"
    e2e_wait_for options
    "$click" 780 199                    # difficulty up: Easy -> Normal (3)
    "$click" 512 586                    # "Play"
    E2E_STARTED=$(date +%s.%N)
    e2e_plan_normal_game "$planner"
    e2e_click_planned_product "$click"
    e2e_check_clear_counted
}

# Right after the options' "Play": the plan of a correct clear on the starting field in
# $E2E_WORK/plan (where to click, or with $2 "keys" which cells to walk to), then the game screen
# and a screenshot of it before anything is cleared ($E2E_WORK/before.png).
e2e_plan_normal_game() {
    "$1" "$KELVADO_BIN_DIR" "$E2E_SEED" 1 3 ${2:-} >"$E2E_WORK/plan" || e2e_fail "no plan for the field"
    e2e_wait_for ingame 15 0.12
    e2e_shot "$E2E_WORK/before.png"
}

# Clicks the planned blocks with the function named $1 where they are now: the field has risen
# since E2E_STARTED.
e2e_click_planned_product() {
    local click=$1 rise at word x y value now yy
    rise=$(awk '/^rise/ { print $2 }' "$E2E_WORK/plan")
    at=$(awk '/^at/ { print $2 }' "$E2E_WORK/plan")
    while read -r word x y value; do
        [ "$word" = click ] || continue
        now=$(date +%s.%N)
        yy=$(awk -v y="$y" -v r="$rise" -v t="$at" -v a="$E2E_STARTED" -v b="$now" \
            'BEGIN { printf "%d", y - r * (b - a - t) }')
        e2e_log "click $value at $x,$yy"
        "$click" "$x" "$yy"
    done <"$E2E_WORK/plan"
}

# The products-cleared count and the score moved off 0 since before.png; the field as it is now
# in $E2E_WORK/cleared.png.
e2e_check_clear_counted() {
    local d
    sleep 1
    e2e_shot "$E2E_WORK/cleared.png"
    d=$(e2e_region_distance "$E2E_WORK/before.png" "$E2E_WORK/cleared.png" 120x30+716+300)
    awk -v d="$d" 'BEGIN { exit !(d > 0.02) }' || e2e_fail "the products-cleared count did not change ($d)"
    d=$(e2e_region_distance "$E2E_WORK/before.png" "$E2E_WORK/cleared.png" 120x30+716+100)
    awk -v d="$d" 'BEGIN { exit !(d > 0.02) }' || e2e_fail "the score did not change ($d)"
    e2e_log "the clear counted"
}
