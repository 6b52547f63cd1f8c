#!/usr/bin/env bash
# run-e2e.sh PREFIX PROGRAM.exe BOX_TEXT.exe PROBE.exe DRIVER [ARGS...]: runs
# the end-to-end driver of the Linux build against the Windows program under
# Wine, on a fresh 16-bit virtual display (Mesa's pbuffers under Wine need
# 16 bits; on 24 the pixel formats do not match) with a fresh Wine prefix
# made on that display first, so that no program start waits for the prefix.
# BOX_TEXT.exe reads the text of the program's message box for the driver.
#
# PROBE.exe asks this Wine for the offscreen target's pixel format first. A
# Wine whose OpenGL has none (Wine 10 with Mesa 25 binds no pbuffer to a
# rectangle or depth texture) can run none of the driver's cases: the program
# shows "wglChoosePixelFormatARB failed." and ends, which is checked here
# once, and the suite is skipped (77) naming what the probe found missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Inside the display: the prefix, the probe, then the driver or the skip.
on_display() {
    local prefix=$1 launcher=$2 box_launcher=$3 probe=$4
    shift 4
    WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init > /dev/null 2>&1
    local status=0 found
    found=$("$here/wine-run.sh" "$prefix" "$probe" 2>&1 | tr -d '\r') || status=$?
    case $status in
    0) status=0
       "$@" || status=$? ;;
    2) no_formats_box "$launcher" "$box_launcher" "$found" && status=77 || status=1 ;;
    *) echo "run-e2e: the pixel format probe could not ask Wine's OpenGL (status $status):"
       echo "$found"
       status=1 ;;
    esac
    WINEPREFIX="$prefix" wineserver -k 2> /dev/null || true
    return $status
}

# The program where the probe found no format: its box says so, as the
# design has it, within the time a start takes.
no_formats_box() {
    local launcher=$1 box_launcher=$2 found=$3 text="" expected="wglChoosePixelFormatARB failed."
    "$launcher" > /dev/null 2>&1 &
    local program=$!
    for _ in $(seq 120); do
        text=$("$box_launcher" 2> /dev/null | tr -d '\r') && break
        text=""
        kill -0 $program 2> /dev/null || break
        sleep 0.5
    done
    kill $program 2> /dev/null || true
    if [ "$text" != "$expected" ]; then
        echo "FAIL: the probe found no pixel format for the offscreen target:"
        echo "$found"
        echo "but the program's box said '$text', not '$expected'"
        return 1
    fi
    echo "SKIP: this Wine's OpenGL has no pixel format for the program's offscreen target"
    echo "(a pbuffer bound to a rectangle texture and to a depth texture); the program"
    echo "showed '$expected' as it does on such a driver. The probe found:"
    echo "$found"
    return 0
}

if [ "${1:-}" = "--on-display" ]; then
    shift
    on_display "$@"
    exit $?
fi

prefix=$1
program=$2
box_text=$3
probe=$4
driver=$5
shift 5

rm -rf "$prefix" "$prefix.lock"
mkdir -p "$(dirname "$prefix")"
# The driver runs both with no arguments, the program in the test's folder.
launcher="$prefix.launch.sh"
printf '#!/bin/sh\nexec "%s" "%s" "%s"\n' "$here/wine-run.sh" "$prefix" "$program" > "$launcher"
box_launcher="$prefix.box-text.sh"
printf '#!/bin/sh\nexec "%s" "%s" "%s"\n' "$here/wine-run.sh" "$prefix" "$box_text" > "$box_launcher"
chmod +x "$launcher" "$box_launcher"

export QN_E2E_PROGRAM="$launcher"
export QN_E2E_BOX_TEXT="$box_launcher"
export QN_E2E_WINE=1
exec "$here/../../scripts/with-xvfb.sh" 16 "$here/run-e2e.sh" --on-display \
    "$prefix" "$launcher" "$box_launcher" "$probe" "$driver" "$@"
