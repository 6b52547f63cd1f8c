#!/usr/bin/env bash
# Builds the toy and runs it in build/release, which holds nimbol.3ds. On a
# desktop, X11 or Wayland, the figure stands on it until Esc, and the script
# says so first. Without a desktop it starts a virtual display, lets the toy
# run a few seconds, saves the toy's 640 x 480 corner of the screen as
# build/screenshot.png and quits it with Esc.
# Installs the Debian packages it needs. QN_JOBS: the build's jobs (default:
# every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh build run
cmake --preset release
cmake --build --preset release -j "${QN_JOBS:-$(nproc)}"
workdir="$PWD/build/release"

# A Wayland desktop: the compositor's socket, named by WAYLAND_DISPLAY, is
# there (a path, or a name in XDG_RUNTIME_DIR). The toy picks the compositor
# itself, natively where it offers the layer shell, so a Wayland desktop
# without any X server (sway without XWayland) is a desktop too.
wayland_desktop() {
    local socket=${WAYLAND_DISPLAY:-}
    [ -n "$socket" ] || return 1
    case $socket in
        /*) ;;
        *) socket="${XDG_RUNTIME_DIR:-/nonexistent}/$socket" ;;
    esac
    [ -S "$socket" ]
}

if wayland_desktop || { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
    echo "Quorble Nimbol runs on your desktop: drag the figure with the left button; Esc quits (click the figure first if another window has the keyboard)."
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
