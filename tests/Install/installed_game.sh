#!/usr/bin/env bash
# Installs the build into a temporary prefix, makes the installed program folder read-only as a
# system-wide install is, and starts the installed game (through bin/kelvado) under the dummy
# drivers as an ordinary user: it must reach the title screen, and keep its profiles in the
# user's data folder.
set -euo pipefail
build="$1"
. "$(dirname "$0")/title_lib.sh"
work=$(mktemp -d /tmp/kv-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

for f in bin/kelvado lib/kelvado/kelvado lib/kelvado/libKelvado.so lib/kelvado/gui.rdb lib/kelvado/numbers.rdb \
         share/applications/net.kelvado.Numberland.desktop share/metainfo/net.kelvado.Numberland.metainfo.xml \
         share/man/man6/kelvado.6 share/icons/hicolor/16x16/apps/kelvado.png share/icons/hicolor/512x512/apps/kelvado.png; do
    [ -e "$prefix/$f" ] || { echo "FAIL: $f was not installed"; exit 1; }
done

chmod -R a+rX,a-w "$prefix"
installed_game_reaches_title "$prefix/bin/kelvado" "$work"
