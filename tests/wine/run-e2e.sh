#!/usr/bin/env bash
# run-e2e.sh PREFIX PROGRAM.exe DRIVER [ARGS...]: runs the end-to-end driver
# of the Linux build against the Windows program under Wine, on a fresh
# 16-bit virtual display (Mesa's pbuffers under Wine need 16 bits; on 24 the
# pixel formats do not match) with a fresh Wine prefix made on that display
# first, so that no program start waits for the prefix.
set -euo pipefail
prefix=$1
program=$2
driver=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$prefix" "$prefix.lock"
mkdir -p "$(dirname "$prefix")"
# The driver starts the program with no arguments, in the test's folder.
launcher="$prefix.launch.sh"
printf '#!/bin/sh\nexec "%s" "%s" "%s"\n' "$here/wine-run.sh" "$prefix" "$program" > "$launcher"
chmod +x "$launcher"

export QN_E2E_PROGRAM="$launcher"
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
