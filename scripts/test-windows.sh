#!/usr/bin/env bash
# The Windows build, checked under Wine. Cross-builds the 32-bit program and
# the unit tests that need no display with MinGW-w64 (preset windows-i686),
# runs those tests under Wine, then runs the end-to-end suite of the Linux
# build (build/ci, made by scripts/test.sh) against `wine quorblenimbol.exe`
# on a 16-bit virtual display. Every run starts from fresh Wine prefixes.
# Installs what it needs: the i386 architecture, then scripts/deps/windows.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "test-windows: as root, run: dpkg --add-architecture i386" >&2
        exit 1
    fi
    dpkg --add-architecture i386
fi
scripts/ensure-deps.sh windows

# QN_WINDOWS_BUILD and QN_E2E_DRIVER choose other folders than the presets'.
build=${QN_WINDOWS_BUILD:-build/windows-i686}
driver=${QN_E2E_DRIVER:-$PWD/build/ci/tests/program/program_e2e_test}
[ -x "$driver" ] || driver=""

rm -rf "$build"/wineprefix* # fresh prefixes: the tests make them on first use
cmake --preset windows-i686 -B "$build" -DQN_E2E_DRIVER="$driver"
cmake --build "$build" -j "$(nproc)"
status=0
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --no-tests=error --timeout 900 ||
    status=$?

# Wine's own processes of this run (its server, its desktop) end with it.
for prefix in "$build"/wineprefix*/; do
    WINEPREFIX="$PWD/$prefix" wineserver -k 2>/dev/null || true
done
[ -n "$driver" ] || echo "test-windows: no build/ci end-to-end driver; end-to-end run skipped"
echo "test-windows: $(( $(date +%s) - started )) s"
exit $status
