#!/usr/bin/env bash
# Runs a command on a weston desktop of its own with XWayland, nested on the
# X server in DISPLAY (run it under scripts/with-xvfb.sh): weston's X11
# backend draws its 1280 x 1024 output into a window at (0, 0) of that
# server, so that server's screen is what the compositor shows.
# Usage: scripts/with-weston.sh COMMAND [ARG...]
# The command gets DISPLAY (weston's XWayland), WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR, QN_DESKTOP=weston and QN_DESKTOP_DISPLAY (the server that
# shows the output; input given there goes through weston). The background
# is solid #305070, as with-sway.sh's, with no panel and no animations.
set -uo pipefail
runtime=$(mktemp -d /tmp/qn-weston.XXXXXX)
chmod 700 "$runtime"
cat >"$runtime/weston.ini" <<CONFIG
[core]
idle-time=0

[shell]
background-color=0xff305070
panel-position=none
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none

[autolaunch]
path=$runtime/ready.sh
CONFIG
# weston's children see its Wayland and XWayland display names.
cat >"$runtime/ready.sh" <<'READY'
#!/bin/sh
echo "$WAYLAND_DISPLAY ${DISPLAY:-}" >"$(dirname "$0")/ready.tmp"
mv "$(dirname "$0")/ready.tmp" "$(dirname "$0")/ready"
READY
chmod +x "$runtime/ready.sh"

host_display="$DISPLAY"
XDG_RUNTIME_DIR="$runtime" weston --backend=x11-backend.so --use-pixman --width=1280 \
    --height=1024 --config="$runtime/weston.ini" --xwayland --socket=wayland-qn \
    >"$runtime/weston.log" 2>&1 &
weston_pid=$!

stop_weston() {
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
    rm -rf "$runtime"
}

for _ in $(seq 600); do
    [ -f "$runtime/ready" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -f "$runtime/ready" ]; then
    echo "with-weston: weston did not start" >&2
    cat "$runtime/weston.log" >&2
    stop_weston
    exit 1
fi
read -r wayland_display x_display <"$runtime/ready"
export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$wayland_display" DISPLAY="$x_display"
export QN_DESKTOP=weston QN_DESKTOP_DISPLAY="$host_display"
# weston starts XWayland at its first client.
for _ in $(seq 600); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

"$@"
status=$?
stop_weston
exit $status
