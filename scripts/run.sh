#!/usr/bin/env bash
# Builds the toy and runs it. Without a desktop it starts a virtual display,
# lets the toy run a few seconds, saves build/screenshot.png and quits it
# with Esc. Installs the Debian packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh build run
cmake --preset release
cmake --build --preset release -j "$(nproc)"
workdir="$PWD/build/release"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    cd "$workdir" && exec ./quorblenimbol
fi

echo "No desktop found: running on a virtual display for a few seconds."
scripts/with-xvfb.sh 24 bash -c '
    cd "$1"
    ./quorblenimbol & toy=$!
    sleep 5
    import -window root "$1/../screenshot.png"
    xdotool key Escape
    wait $toy
    echo "toy exited with $?; screenshot: build/screenshot.png"
' _ "$workdir"
