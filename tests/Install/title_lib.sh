# Shared by the install tests: starts an installed game the way a player on a shared machine
# does, and checks that it reached the title screen and keeps its profiles in the player's own
# data folder.
#
#   installed_game_reaches_title LAUNCHER WORK [NAME=VALUE...]
#
# LAUNCHER is the installed command (a link to the launcher in its program folder); the program
# folder must already be read-only. WORK is a scratch folder: the player's data folder and the
# game's log (WORK/game.log) go there. Each NAME=VALUE is added to the game's environment
# (LANG=de_DE.UTF-8 starts it in German). The game runs as the user nobody when the test runs as
# root (root would write anywhere), under the dummy video and audio drivers. Exits 77 when there
# is no such user.
installed_game_reaches_title() {
    local launcher="$1" work="$2"
    shift 2
    local user=nobody
    id "$user" >/dev/null 2>&1 || { echo "SKIPPED: no user $user"; exit 77; }
    local data="$work/data" log="$work/game.log"
    mkdir -p "$data"
    chmod a+rx "$work"
    local run_as=()
    if [ "$(id -u)" -eq 0 ]; then
        chown "$user" "$data"
        run_as=(setpriv --reuid="$(id -u $user)" --regid="$(id -g $user)" --clear-groups)
    fi

    set +e
    env -i PATH="$PATH" HOME="$data" XDG_DATA_HOME="$data" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        ALSOFT_DRIVERS=null KELVADO_NO_MESSAGE_BOX=1 ASAN_OPTIONS="detect_leaks=0" "$@" \
        timeout -s TERM 20 "${run_as[@]}" "$launcher" --windowed --noupdate --log >"$log" 2>&1 &
    local game=$!
    for _ in $(seq 1 150); do
        grep -q "First frame presented" "$log" && break
        sleep 0.1
    done
    kill -TERM "$game" 2>/dev/null
    wait "$game"
    set -e
    grep -q "First frame presented" "$log" ||
        { echo "FAIL: the installed game did not reach the title screen"; tail -n 30 "$log"; exit 1; }
    grep -q "Player profiles are kept in $data/kelvado/Profiles" "$log" ||
        { echo "FAIL: profiles do not go to the user's data folder"; grep "Player profiles" "$log"; exit 1; }
    echo "PASS: $launcher reached the title screen and keeps profiles in $data/kelvado/Profiles"
}
