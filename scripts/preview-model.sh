#!/usr/bin/env bash
# Renders a model file off-screen to a PNG: four views on one sheet, the
# scenery that the toy hides included, arms swung as the toy swings them.
# Usage: scripts/preview-model.sh [MODEL.3ds [OUT.png [--close-up]]]
#   defaults: resources/nimbol.3ds -> build/nimbol-preview.png
# --close-up looks at the face instead. Needs no X server (EGL surfaceless).
set -euo pipefail
cd "$(dirname "$0")/.."
model="${1:-resources/nimbol.3ds}"
out="${2:-build/nimbol-preview.png}"
shift $(( $# < 2 ? $# : 2 ))
scripts/ensure-deps.sh build "test-*"
cmake --preset release-tests >/dev/null
cmake --build --preset release-tests -j "$(nproc)" --target model_preview
mkdir -p "$(dirname "$out")"
sheet="$(mktemp --suffix=.png)"
trap 'rm -f "$sheet"' EXIT
build/release-tests/tools/model_preview/model_preview "$model" "$sheet" "$@"
# The views are drawn at twice their size: halving smooths the edges.
convert "$sheet" -resize 50% "$out"
echo "preview: $out"
