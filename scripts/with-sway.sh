#!/usr/bin/env bash
# Runs a command on a fresh headless sway desktop of its own.
# Usage: scripts/with-sway.sh [--xwayland] COMMAND [ARG...]
# The command gets WAYLAND_DISPLAY, XDG_RUNTIME_DIR and SWAYSOCK (swaymsg
# talks to this desktop); with --xwayland also DISPLAY, sway's XWayland, which
# lets root's X clients in. The output is HEADLESS-1, 1280 x 1024 at (0, 0),
# on a solid background (#305070), so that a capture (grim) tells what a
# window leaves visible from what lies beneath.
# sway refuses to run as root: it runs as nobody, in a runtime folder of
# nobody's; root's clients may connect to its sockets all the same.
set -uo pipefail
xwayland=disable
if [ "${1:-}" = "--xwayland" ]; then
    xwayland=force
    shift
fi

runtime=$(mktemp -d /tmp/qn-sway.XXXXXX)
chown nobody:nogroup "$runtime"
chmod 700 "$runtime"
cat >"$runtime/config" <<CONFIG
xwayland $xwayland
output HEADLESS-1 mode 1280x1024 position 0 0 bg #305070 solid_color
default_border none
focus_follows_mouse no
exec sh -c 'if [ -n "\${DISPLAY:-}" ]; then xhost +si:localuser:root >/dev/null; fi; echo "\$WAYLAND_DISPLAY \${DISPLAY:-}" >"$runtime/ready.tmp"; mv "$runtime/ready.tmp" "$runtime/ready"'
CONFIG
chown nobody:nogroup "$runtime/config"

setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i HOME="$runtime" PATH="$PATH" XDG_RUNTIME_DIR="$runtime" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$runtime/config" >"$runtime/sway.log" 2>&1 &
sway_pid=$!

stop_sway() {
    kill "$sway_pid" 2>/dev/null
    wait "$sway_pid" 2>/dev/null
    rm -rf "$runtime"
}

# sway starts in a fraction of a second; a loaded machine may take far longer.
for _ in $(seq 600); do
    [ -f "$runtime/ready" ] && break
    kill -0 "$sway_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -f "$runtime/ready" ]; then
    echo "with-sway: sway did not start" >&2
    cat "$runtime/sway.log" >&2
    stop_sway
    exit 1
fi
read -r wayland_display x_display <"$runtime/ready"
export XDG_RUNTIME_DIR="$runtime"
export WAYLAND_DISPLAY="$wayland_display"
SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n 1)
export SWAYSOCK
if [ -n "$x_display" ]; then
    export DISPLAY="$x_display"
    # XWayland starts with the desktop; root may come in once xhost ran.
    for _ in $(seq 600); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
else
    unset DISPLAY
fi

"$@"
status=$?
stop_sway
exit $status
