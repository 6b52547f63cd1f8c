#!/usr/bin/env bash
# Builds everything with the sanitizers and warnings as errors, then runs
# every test through CTest, then the fuzz and soak runs, the Windows build
# under Wine and the tests on Debian 13's desktops. Installs the Debian
# packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh build run package "test-*"
scripts/check-format.sh
cmake --preset ci
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci -j "$(nproc)"
scripts/test-reliability.sh
scripts/test-windows.sh
# Debian 13's desktops, in a Debian 13 system of our own: last, as a failure
# there must not hide the steps above. It needs root (as CI runs); for
# another user it says that it is skipped, and so does this.
debian13=0
scripts/test-debian13.sh || debian13=$?
if [ $debian13 -eq 77 ]; then
    echo "test: SKIPPED: Debian 13's desktops (scripts/test-debian13.sh needs root)"
elif [ $debian13 -ne 0 ]; then
    exit $debian13
fi
