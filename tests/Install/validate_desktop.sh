#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass the freedesktop validators. The metainfo is
# checked without the network (nothing is fetched).
set -euo pipefail
dist="$1"
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/install-deps installs it)"; exit 77; }
done
desktop-file-validate "$dist"/*.desktop
appstreamcli validate --no-net --explain "$dist"/*.metainfo.xml
