#!/usr/bin/env bash
# Draws the shipped model through the program's own scene and drawing path
# into an off-screen 640 x 480 context at a few frame times and saves PNGs
# (red where nothing is drawn, as the offscreen target holds it).
# Usage: scripts/render-scene.sh [OUTDIR] [TIME_MS...]   (default build/scene)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh build run "test-*"
out="${1:-build/scene}"
[ $# -gt 0 ] && shift
cmake --preset release-tests >/dev/null
cmake --build --preset release-tests -j "$(nproc)" --target scene_snapshot
mkdir -p "$out"
build/release-tests/tools/scene_snapshot/scene_snapshot resources/nimbol.3ds "$out" "$@"
