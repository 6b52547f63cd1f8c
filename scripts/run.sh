#!/usr/bin/env bash
# Builds the toy and runs it in build/release, which holds nimbol.3ds. On a
# desktop the figure stands on it until Esc. Without a desktop it starts a
# virtual display, lets the toy run a few seconds, saves the toy's 640 x 480
# corner of the screen as build/screenshot.png and quits it with Esc.
# Installs the Debian packages it needs.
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
    set -u
    cd "$1"
    ./quorblenimbol & toy=$!
    for _ in $(seq 100); do
        xwininfo -name "Quorble Nimbol" >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 4
    import -window root -crop 640x480+0+0 +repage "$1/../screenshot.png"
    xdotool key Escape
    wait $toy
    status=$?
    echo "toy exited with $status; screenshot: build/screenshot.png"
    exit $status
' _ "$workdir"
