#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM.exe [ARGS...]: runs a cross-built Windows program
# under Wine in the Wine prefix PREFIX, made on first use. CTest puts this in
# front of every cross-built test; scripts/test-windows.sh removes the prefix
# first, so that each run starts from a fresh one.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
# No installer prompts for Wine's .NET and HTML engines, which nothing uses.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Tests run in parallel: the first one makes the prefix, the others wait.
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot --init > /dev/null 2>&1
        wineserver -w
    fi
) 9> "$WINEPREFIX.lock"

exec wine "$@"
