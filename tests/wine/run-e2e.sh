#!/usr/bin/env bash
# run-e2e.sh PREFIX PROGRAM.exe BOX_TEXT.exe DRIVER [ARGS...]: runs the
# end-to-end driver of the Linux build against the Windows program under
# Wine, on a fresh 16-bit virtual display (Mesa's pbuffers under Wine need
# 16 bits; on 24 the pixel formats do not match) with a fresh Wine prefix
# made on that display first, so that no program start waits for the prefix.
# BOX_TEXT.exe reads the text of the program's message box for the driver.
set -euo pipefail
prefix=$1
program=$2
box_text=$3
driver=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)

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
exec "$here/../../scripts/with-xvfb.sh" 16 bash -c '
    prefix=$1
    shift
    WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init > /dev/null 2>&1
    status=0
    "$@" || status=$?
    WINEPREFIX="$prefix" wineserver -k 2> /dev/null || true
    exit $status
' _ "$prefix" "$driver" "$@"
