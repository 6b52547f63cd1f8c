#!/usr/bin/env bash
# The Windows build, checked under Wine. Cross-builds the 32-bit program and
# the unit tests that need no display with MinGW-w64 (preset windows-i686),
# runs those tests under Wine, then runs the end-to-end suites of the Linux
# build (build/ci, made by scripts/test.sh: the running program and its bad
# inputs) against `wine quorblenimbol.exe` on 16-bit virtual displays. Every
# run starts from fresh Wine prefixes.
# Installs what it needs: the i386 architecture, then scripts/deps/windows.txt.
# QN_WINDOWS_BUILD and QN_LINUX_BUILD choose other folders than the presets';
# QN_JOBS how many jobs the build and the tests take (default: every core).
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

build=${QN_WINDOWS_BUILD:-build/windows-i686}
linux_build=$(cd "${QN_LINUX_BUILD:-build/ci}" 2> /dev/null && pwd || true)
drivers=""
for driver in tests/program/program_desktop_test tests/program/program_e2e_test \
    tests/bad_inputs/bad_program_test; do
    if [ -n "$linux_build" ] && [ -x "$linux_build/$driver" ]; then
        drivers="$drivers${drivers:+;}$linux_build/$driver"
    fi
done

rm -rf "$build"/wineprefix* # fresh prefixes: the tests make them on first use
cmake --preset windows-i686 -B "$build" -DQN_E2E_DRIVERS="$drivers"
jobs=${QN_JOBS:-$(nproc)}
cmake --build "$build" -j "$jobs"
status=0
ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error --timeout 900 ||
    status=$?

# Wine's own processes of this run (its server, its desktop) end with it.
for prefix in "$build"/wineprefix*/; do
    [ -d "$prefix" ] || continue
    WINEPREFIX="$(cd "$prefix" && pwd)" wineserver -k 2> /dev/null || true
done
[ -n "$drivers" ] || echo "test-windows: no end-to-end drivers in the Linux build; end-to-end runs skipped"
echo "test-windows: $(( $(date +%s) - started )) s"
exit $status
