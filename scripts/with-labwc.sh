#!/usr/bin/env bash
# Runs a command on a fresh headless labwc desktop of its own.
# Usage: scripts/with-labwc.sh [--xwayland] COMMAND [ARG...]
# The command gets WAYLAND_DISPLAY, XDG_RUNTIME_DIR, QN_DESKTOP=labwc and
# LABWC_PID; with --xwayland also DISPLAY, labwc's XWayland, which lets
# root's X clients in. The output is HEADLESS-1, 1280 x 1024 at (0, 0), on a
# solid background (#305070, drawn by swaybg), as with-sway.sh's, so that a
# capture (grim) tells what a window leaves visible from what lies beneath.
# The background is a one-pixel picture tiled, not swaybg's solid colour:
# that one is a single pixel the compositor scales to the output, and labwc's
# software renderer filters the scaling, darkening the edges to a quarter.
# labwc refuses to run as root: it runs as nobody, in a runtime folder of
# nobody's; root's clients may connect to its socket all the same.
#
# labwc has no outputs of its own on the headless backend: it makes one
# (LABWC_FALLBACK_OUTPUT) of 1280 x 720, and takes no size for it in its
# configuration, so wlr-randr gives it its size. The desktop is ready when a
# capture shows the background at the output's far corner: the size is set
# and swaybg has drawn.
set -uo pipefail
xwayland=0
if [ "${1:-}" = "--xwayland" ]; then
    xwayland=1
    shift
fi

runtime=$(mktemp -d /tmp/qn-labwc.XXXXXX)
mkdir "$runtime/config"
# No window follows the mouse, no decoration on the toy's box beyond labwc's
# own title bar; the rest is labwc's defaults.
cat >"$runtime/config/rc.xml" <<'CONFIG'
<?xml version="1.0"?>
<labwc_config>
  <core><gap>0</gap></core>
  <focus><followMouse>no</followMouse><raiseOnFocus>no</raiseOnFocus></focus>
</labwc_config>
CONFIG
# labwc runs autostart with sh once its socket is up; its environment has
# WAYLAND_DISPLAY, and DISPLAY (XWayland, started at its first client).
echo iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGMwCCgAAAGkAPEs1jEqAAAAAElFTkSuQmCC |
    base64 -d >"$runtime/background.png"
cat >"$runtime/config/autostart" <<AUTOSTART
wlr-randr --output HEADLESS-1 --custom-mode 1280x1024 >"$runtime/randr.log" 2>&1
swaybg -i "$runtime/background.png" -m tile >"$runtime/swaybg.log" 2>&1 &
if [ $xwayland = 1 ] && [ -n "\${DISPLAY:-}" ]; then xhost +si:localuser:root >/dev/null; fi
echo "\$WAYLAND_DISPLAY \${DISPLAY:-}" >"$runtime/ready.tmp"
mv "$runtime/ready.tmp" "$runtime/ready"
AUTOSTART
chown -R nobody:nogroup "$runtime"
chmod 700 "$runtime"

setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i HOME="$runtime" PATH="$PATH" XDG_RUNTIME_DIR="$runtime" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    LABWC_FALLBACK_OUTPUT=HEADLESS-1 \
    labwc -C "$runtime/config" >"$runtime/labwc.log" 2>&1 &
labwc_pid=$!

stop_labwc() {
    kill "$labwc_pid" 2>/dev/null
    wait "$labwc_pid" 2>/dev/null
    rm -rf "$runtime"
}

fail() {
    echo "with-labwc: $1" >&2
    cat "$runtime/labwc.log" "$runtime"/*.log >&2 2>/dev/null
    stop_labwc
    exit 1
}

# labwc starts in a fraction of a second; a loaded machine may take far longer.
for _ in $(seq 600); do
    [ -f "$runtime/ready" ] && break
    kill -0 "$labwc_pid" 2>/dev/null || break
    sleep 0.1
done
[ -f "$runtime/ready" ] || fail "labwc did not start"
read -r wayland_display x_display <"$runtime/ready"
export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$wayland_display"
export QN_DESKTOP=labwc LABWC_PID="$labwc_pid"
unset SWAYSOCK

# The far corner's pixel: 30 50 70 once the output is 1280 x 1024 and swaybg
# has drawn (a smaller output has no such pixel, grim fails).
corner() {
    grim -g "1279,1023 1x1" -t ppm - 2>/dev/null | tail -c 3 | od -An -tx1 | tr -d ' \n'
}
for _ in $(seq 600); do
    [ "$(corner)" = 305070 ] && break
    kill -0 "$labwc_pid" 2>/dev/null || break
    sleep 0.1
done
[ "$(corner)" = 305070 ] || fail "the output never showed its 1280 x 1024 background (corner: $(corner))"

if [ $xwayland = 1 ]; then
    [ -n "$x_display" ] || fail "labwc offered no XWayland"
    export DISPLAY="$x_display"
    for _ in $(seq 600); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdpyinfo >/dev/null 2>&1 || fail "root was not let into XWayland"
else
    unset DISPLAY
fi

"$@"
status=$?
stop_labwc
exit $status
