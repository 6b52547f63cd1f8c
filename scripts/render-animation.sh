#!/usr/bin/env bash
# Makes the README's animated picture, docs/nimbol.png (an animated PNG): the
# shipped model through the toy's own scene and drawing path
# (tools/scene_snapshot, as scripts/render-scene.sh), one frame every 100 ms
# of the toy's clock for three seconds, the background made transparent,
# cropped to the figure, halved, and joined with apngasm at ten frames a
# second.
# Usage: scripts/render-animation.sh [OUT.png]   (default docs/nimbol.png)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh build run "test-*" docs
out=${1:-docs/nimbol.png}
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
cmake --preset release-tests >/dev/null
cmake --build --preset release-tests -j "$(nproc)" --target scene_snapshot >/dev/null
# The first frame time (0) is the one before anything is drawn.
times=$(seq 100 100 3000)
# shellcheck disable=SC2086 # one argument per frame time
build/release-tests/tools/scene_snapshot/scene_snapshot resources/nimbol.3ds "$frames" $times >/dev/null
index=0
for time in $times; do
    # Red is where nothing was drawn.
    convert "$frames/scene_$time.png" -transparent '#FF0000' -crop 320x400+160+40 +repage \
        -resize 50% "$frames/frame_$(printf '%03d' $index).png"
    index=$((index + 1))
done
apngasm "$out" "$frames"/frame_*.png 1 10 >/dev/null
echo "animation: $out ($(stat -c %s "$out") bytes)"
