#!/usr/bin/env bash
# Builds everything with the sanitizers and warnings as errors, then runs
# every test through CTest. Installs the Debian packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh build run package "test-*"
scripts/check-format.sh
cmake --preset ci
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci -j "$(nproc)"
scripts/test-reliability.sh
scripts/test-windows.sh
