#!/usr/bin/env bash
# Builds the release tree and runs the benchmarks on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh build run "test-*"
cmake --preset release-tests
cmake --build --preset release-tests -j "$(nproc)" --target quorblenimbol-bench
cd build/release-tests/tests
exec ../../../scripts/with-xvfb.sh 24 ./quorblenimbol-bench "$@"
