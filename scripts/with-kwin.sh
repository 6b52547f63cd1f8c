#!/usr/bin/env bash
# Runs a command on a fresh headless KWin (kwin_wayland --virtual) of its own.
# Usage: scripts/with-kwin.sh [--xwayland] COMMAND [ARG...]
# The command gets WAYLAND_DISPLAY and XDG_RUNTIME_DIR; the output is one
# virtual screen of 1280 x 1024. No lock screen, no D-Bus. Its permission
# checks are off, so that the tests' clients get its fake input (KWin offers
# no wlroots virtual pointer or keyboard). With --xwayland KWin starts its
# XWayland too, and the command also gets DISPLAY (that server) and
# QN_DESKTOP=kwin; without it there is no XWayland.
# Like sway, KWin runs as nobody in a runtime folder of nobody's; root's
# clients may connect to its socket all the same.
#
# kwin_wayland is installed with a file capability (cap_sys_resource, to
# raise its own limits). Where that capability is not in the bounding set of
# the calling process (a container), the kernel refuses to run it at all
# (EPERM), so the compositor runs from a copy without the capability, which
# it does not need here.
set -uo pipefail
xwayland=()
if [ "${1:-}" = --xwayland ]; then
    xwayland=(--xwayland)
    shift
fi
runtime=$(mktemp -d /tmp/qn-kwin.XXXXXX)
# KWin starts its applications once XWayland is up; this one, as KWin's
# user, lets the caller's user onto that display (KWin lets only its own) and
# tells the display's name.
caller=$(id -un)
cat >"$runtime/ready.sh" <<READY
#!/bin/sh
xhost +si:localuser:$caller >/dev/null
echo "\${DISPLAY:-}" >"\$(dirname "\$0")/ready.tmp"
mv "\$(dirname "\$0")/ready.tmp" "\$(dirname "\$0")/ready"
READY
chmod +x "$runtime/ready.sh"
cp /usr/bin/kwin_wayland "$runtime/kwin_wayland" # cp leaves the capability behind
chown -R nobody:nogroup "$runtime"
chmod 700 "$runtime"
socket=wayland-qn

setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i HOME="$runtime" PATH="$PATH" XDG_RUNTIME_DIR="$runtime" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
    "$runtime/kwin_wayland" --virtual --width 1280 --height 1024 --socket "$socket" \
    --no-lockscreen --no-global-shortcuts --no-kactivities "${xwayland[@]}" \
    ${xwayland[@]:+"$runtime/ready.sh"} >"$runtime/kwin.log" 2>&1 &
kwin_pid=$!

stop_kwin() {
    kill "$kwin_pid" 2>/dev/null
    wait "$kwin_pid" 2>/dev/null
    rm -rf "$runtime"
}

# KWin takes a second or two to make its socket (and XWayland); a loaded
# machine far longer.
ready() {
    if [ ${#xwayland[@]} -gt 0 ]; then [ -f "$runtime/ready" ]; else [ -S "$runtime/$socket" ]; fi
}
for _ in $(seq 600); do
    ready && break
    kill -0 "$kwin_pid" 2>/dev/null || break
    sleep 0.1
done
if ! ready; then
    echo "with-kwin: kwin_wayland did not start" >&2
    cat "$runtime/kwin.log" >&2
    stop_kwin
    exit 1
fi
export XDG_RUNTIME_DIR="$runtime"
export WAYLAND_DISPLAY="$socket"
unset DISPLAY SWAYSOCK
if [ ${#xwayland[@]} -gt 0 ]; then
    read -r x_display <"$runtime/ready"
    export DISPLAY="$x_display" QN_DESKTOP=kwin
fi

"$@"
status=$?
stop_kwin
exit $status
