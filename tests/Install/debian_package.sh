#!/usr/bin/env bash
# Builds the Debian package with scripts/package, unpacks it into a scratch root and starts the
# game installed there (read-only, as an ordinary user, under the dummy drivers): it must reach
# the title screen and keep its profiles in the user's data folder. The package holds the
# launcher link in /usr/games, the program folder in /usr/lib/kelvado, the data and the
# translations in /usr/share/games/kelvado and the desktop files, and depends on the libraries the
# game library loads; started with LANGUAGE=de it speaks German.
#
# Building the package compiles the whole game once more (several minutes), so the test runs
# only when KELVADO_TEST_PACKAGE=1 is set: KELVADO_TEST_PACKAGE=1 ctest -L package.
set -euo pipefail
source_dir="$1"
build="$2"
. "$(dirname "$0")/title_lib.sh"

command -v dpkg-buildpackage >/dev/null ||
    { echo "SKIPPED: dpkg-buildpackage is not installed (scripts/package installs it)"; exit 77; }
if ! unmet=$(cd "$source_dir" && dpkg-checkbuilddeps 2>&1); then
    echo "SKIPPED: the package's build dependencies are missing (scripts/package installs them): $unmet"
    exit 77
fi
[ "${KELVADO_TEST_PACKAGE:-0}" = 1 ] ||
    { echo "SKIPPED: building the package takes minutes; set KELVADO_TEST_PACKAGE=1 to run this test"; exit 77; }

out="$build/package"
"$source_dir/scripts/package" --no-install-deps --out "$out"
deb=$(ls "$out"/kelvado_*.deb)

work=$(mktemp -d /tmp/kv-deb-XXXXXX)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"

for f in usr/lib/kelvado/kelvado usr/lib/kelvado/libKelvado.so \
         usr/share/games/kelvado/gui.rdb usr/share/games/kelvado/numbers.rdb \
         usr/share/applications/net.kelvado.Numberland.desktop usr/share/metainfo/net.kelvado.Numberland.metainfo.xml \
         usr/share/man/man6/kelvado.6.gz usr/share/icons/hicolor/16x16/apps/kelvado.png \
         usr/share/icons/hicolor/512x512/apps/kelvado.png usr/share/doc/kelvado/copyright; do
    [ -f "$root/$f" ] || { echo "FAIL: the package lacks /$f"; dpkg-deb -c "$deb"; exit 1; }
done
[ "$(readlink "$root/usr/games/kelvado")" = ../lib/kelvado/kelvado ] ||
    { echo "FAIL: /usr/games/kelvado is not a link to the launcher in /usr/lib/kelvado"; dpkg-deb -c "$deb"; exit 1; }
# The data files live in /usr/share/games/kelvado; the program folder, where the game looks for
# them, holds a link to each and no copy.
for data in "$root"/usr/share/games/kelvado/*.rdb; do
    [ "$(readlink "$root/usr/lib/kelvado/${data##*/}")" = "../../share/games/kelvado/${data##*/}" ] ||
        { echo "FAIL: /usr/lib/kelvado/${data##*/} is not a link to $data"; dpkg-deb -c "$deb"; exit 1; }
done
# The translations: data as well, found by the game in the program folder's "locale".
[ "$(readlink "$root/usr/lib/kelvado/locale")" = ../../share/games/kelvado/locale ] ||
    { echo "FAIL: /usr/lib/kelvado/locale is not a link to /usr/share/games/kelvado/locale"; dpkg-deb -c "$deb"; exit 1; }
for catalogue in "$source_dir"/po/*.po; do
    mo="usr/share/games/kelvado/locale/$(basename "$catalogue" .po).mo"
    [ -f "$root/$mo" ] || { echo "FAIL: the package lacks /$mo"; dpkg-deb -c "$deb"; exit 1; }
done
stray=$(cd "$root" && find usr/bin usr/lib/*-linux-gnu* -mindepth 1 2>/dev/null || true)
[ -z "$stray" ] || { echo "FAIL: files outside the game's folders: $stray"; exit 1; }

# The launcher loads the game library with dlopen: the library's own needs must be in Depends.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libopenal libvorbisfile libjpeg; do
    grep -q "$lib" <<<"$depends" || { echo "FAIL: Depends lacks $lib: $depends"; exit 1; }
done

chmod -R a+rX,a-w "$root"
installed_game_reaches_title "$root/usr/games/kelvado" "$work"
# A German player: gettext's LANGUAGE counts only under a locale other than C, as for any program.
installed_game_reaches_title "$root/usr/games/kelvado" "$work" LANG=en_GB.UTF-8 LANGUAGE=de
grep -q "The game speaks language de\." "$work/game.log" ||
    { echo "FAIL: the installed game did not speak German"; grep -i "language" "$work/game.log"; exit 1; }
echo "PASS: the installed game speaks German with LANGUAGE=de"
