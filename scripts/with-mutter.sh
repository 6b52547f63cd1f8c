#!/usr/bin/env bash
# Runs a command on a mutter desktop of its own with XWayland, nested on the
# X server in DISPLAY (run it under scripts/with-xvfb.sh), as with-weston.sh
# runs weston: mutter's nested backend draws its 1280 x 1024 output into a
# window at (0, 0) of that server, so that server's screen is what the
# compositor shows, and input given there goes through mutter.
# Usage: scripts/with-mutter.sh COMMAND [ARG...]
# The command gets DISPLAY (mutter's XWayland) and XAUTHORITY,
# WAYLAND_DISPLAY, XDG_RUNTIME_DIR, QN_DESKTOP=mutter and QN_DESKTOP_DISPLAY
# (the server that shows the output).
#
# The background is mutter's own: one colour, shaded darker towards the
# edges, with no setting to make it solid. No window of ours can stand for a
# solid one: a window as big as the output, alone on it, never showed in the
# nested output (not when typed as a desktop, not undecorated, below, drawn
# at every Expose, nor as two windows that share the output); it showed once
# another window was up. So the tests on mutter hold their captures against
# a capture of the empty desktop instead of a colour (QN_DESKTOP tells them).
# mutter wants a D-Bus session bus: it gets one of its own.
set -uo pipefail
runtime=$(mktemp -d /tmp/qn-mutter.XXXXXX)
chmod 700 "$runtime"

host_display="$DISPLAY"
env XDG_RUNTIME_DIR="$runtime" MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x1024 \
    dbus-run-session -- mutter --wayland --nested --wayland-display=wayland-qn \
    >"$runtime/mutter.log" 2>&1 &
mutter_pid=$!

stop_mutter() {
    kill "$mutter_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}

fail() {
    echo "with-mutter: $1" >&2
    cat "$runtime/mutter.log" >&2
    stop_mutter
    exit 1
}

# mutter names its XWayland display in its log once its Wayland socket is up
# (a command given to mutter to run once it is ready would do, but with one
# its XWayland does not start). XWayland itself starts at its first client.
x_display= x_authority=
for _ in $(seq 600); do
    x_display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$runtime/mutter.log")
    x_authority=$(ls "$runtime"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
    [ -n "$x_display" ] && [ -n "$x_authority" ] && [ -S "$runtime/wayland-qn" ] && break
    kill -0 "$mutter_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$x_display" ] && [ -n "$x_authority" ] && [ -S "$runtime/wayland-qn" ] ||
    fail "mutter did not start"
export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-qn DISPLAY="$x_display"
export XAUTHORITY="$x_authority"
export QN_DESKTOP=mutter QN_DESKTOP_DISPLAY="$host_display"
unset SWAYSOCK

# Ready when XWayland answers (it starts at its first client) and the output
# shows mutter's picture at its far corner, not the X server's black.
corner() {
    DISPLAY="$host_display" import -window root -crop 1x1+1279+1023 -depth 8 rgb:- 2>/dev/null |
        od -An -tx1 | tr -d ' \n'
}
for _ in $(seq 600); do
    xdpyinfo >/dev/null 2>&1 && [ -n "$(corner)" ] && [ "$(corner)" != 000000 ] && break
    kill -0 "$mutter_pid" 2>/dev/null || break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || fail "no XWayland answered on $DISPLAY"
[ "$(corner)" != 000000 ] || fail "the output never showed"

"$@"
status=$?
stop_mutter
exit $status
