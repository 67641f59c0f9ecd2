#!/usr/bin/env bash
# Installs the build into a temporary prefix, makes the installed program folder read-only as a
# system-wide install is, and starts the installed game (through bin/kelvado) under the dummy
# drivers as an ordinary user: it must reach the title screen, and keep its profiles in the
# user's data folder.
set -euo pipefail
build="$1"
work=$(mktemp -d /tmp/kv-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

for f in bin/kelvado lib/kelvado/kelvado lib/kelvado/libKelvado.so lib/kelvado/gui.rdb lib/kelvado/numbers.rdb \
         share/applications/net.kelvado.Numberland.desktop share/metainfo/net.kelvado.Numberland.metainfo.xml \
         share/man/man6/kelvado.6 share/icons/hicolor/16x16/apps/kelvado.png share/icons/hicolor/512x512/apps/kelvado.png; do
    [ -e "$prefix/$f" ] || { echo "FAIL: $f was not installed"; exit 1; }
done

# An ordinary user who owns only the data folder; root would write anywhere.
user=nobody
id "$user" >/dev/null 2>&1 || { echo "SKIPPED: no user $user"; exit 77; }
data="$work/data"
mkdir -p "$data"
chmod -R a+rX,a-w "$prefix"
chmod a+rx "$work"
chown "$user" "$data"
run_as=(setpriv --reuid="$(id -u $user)" --regid="$(id -g $user)" --clear-groups)
[ "$(id -u)" -eq 0 ] || run_as=()

log="$work/game.log"
set +e
env -i PATH="$PATH" HOME="$data" XDG_DATA_HOME="$data" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ALSOFT_DRIVERS=null KELVADO_NO_MESSAGE_BOX=1 ASAN_OPTIONS="detect_leaks=0" \
    timeout -s TERM 20 "${run_as[@]}" "$prefix/bin/kelvado" --windowed --noupdate --log >"$log" 2>&1 &
game=$!
for _ in $(seq 1 150); do
    grep -q "First frame presented" "$log" && break
    sleep 0.1
done
kill -TERM "$game" 2>/dev/null
wait "$game"
set -e
grep -q "First frame presented" "$log" || { echo "FAIL: the installed game did not reach the title screen"; tail -n 30 "$log"; exit 1; }
grep -q "Player profiles are kept in $data/kelvado/Profiles" "$log" ||
    { echo "FAIL: profiles do not go to the user's data folder"; grep "Player profiles" "$log"; exit 1; }
echo "PASS: the installed game reached the title screen and keeps profiles in $data/kelvado/Profiles"
