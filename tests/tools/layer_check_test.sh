#!/usr/bin/env bash
# scripts/check-layers.sh on small fixture repositories: the product folders'
# order, the window systems' house inside platform/linux/ (shared/ includes
# neither system, no system includes another, only choice/ includes them
# all, and a third system's folder is held like the first two), and a loud
# failure where it cannot list the includes (git absent, git failing).
# Usage: layer_check_test.sh SOURCE_ROOT
set -uo pipefail
source_root=$1
# shellcheck source=../support/shell_checks.sh
. "$source_root/tests/support/shell_checks.sh"
work=$(mktemp -d /tmp/qn-layer-check-XXXXXX)
trap 'rm -rf "$work"' EXIT

# A repository with the project's check and a sound tree: each system
# includes the floor, the choice includes both systems' tables, a product
# folder includes the platform. $2...: extra FILE=INCLUDE lines planted.
make_repository() { # FOLDER [FILE=INCLUDED_PATH ...]
    local folder=$1
    shift
    mkdir -p "$folder/scripts"
    cp "$source_root/scripts/check-layers.sh" "$folder/scripts/"
    plant() { mkdir -p "$folder/$(dirname "$1")" && printf '#include "%s"\n' "$2" >>"$folder/$1"; }
    plant platform/linux/shared/floor.cpp platform/linux/shared/floor.h
    plant platform/linux/x11/x11_part.cpp platform/linux/shared/floor.h
    plant platform/linux/wayland/wl_part.cpp platform/linux/shared/floor.h
    plant platform/linux/choice/choice.cpp platform/linux/x11/x11_table.h
    plant platform/linux/choice/choice.cpp platform/linux/wayland/wl_table.h
    plant display/window.cpp platform/win_user.h
    local extra
    for extra in "$@"; do
        plant "${extra%%=*}" "${extra#*=}"
    done
    git -C "$folder" init -q && git -C "$folder" add -A
}
make_repository "$work/sound"
make_repository "$work/third-system" platform/linux/next/next_part.cpp=platform/linux/shared/floor.h
make_repository "$work/floor-to-x11" platform/linux/shared/floor.cpp=platform/linux/x11/x11_window.h
make_repository "$work/floor-to-wayland" platform/linux/shared/calls.h=platform/linux/wayland/wl_display.h
make_repository "$work/floor-to-choice" platform/linux/shared/calls.cpp=platform/linux/choice/choice.h
make_repository "$work/x11-to-wayland" platform/linux/x11/x11_part.cpp=platform/linux/wayland/wl_keys.h
make_repository "$work/wayland-to-x11" platform/linux/wayland/wl_part.cpp=platform/linux/x11/x11_keys.h
make_repository "$work/third-to-x11" platform/linux/next/next_part.cpp=platform/linux/x11/x11_keys.h
make_repository "$work/platform-up" platform/linux/shared/floor.cpp=display/window.h
make_repository "$work/broken-git"
rm -rf "$work/broken-git/.git/objects" "$work/broken-git/.git/refs"

# The tools the check needs, without git.
mkdir -p "$work/no-git-bin"
for tool in bash env dirname sed; do
    ln -s "$(command -v "$tool")" "$work/no-git-bin/$tool"
done

# repository | PATH | status | text the output must hold
cases=(
    "sound|$PATH|0|"
    "third-system|$PATH|0|"
    "floor-to-x11|$PATH|1|shared/ may not include x11/): platform/linux/shared/floor.cpp"
    "floor-to-wayland|$PATH|1|shared/ may not include wayland/): platform/linux/shared/calls.h"
    "floor-to-choice|$PATH|1|shared/ may not include choice/)"
    "x11-to-wayland|$PATH|1|x11/ may not include wayland/)"
    "wayland-to-x11|$PATH|1|wayland/ may not include x11/)"
    "third-to-x11|$PATH|1|next/ may not include x11/)"
    "platform-up|$PATH|1|layer order broken: platform/linux/shared/floor.cpp"
    "sound|$work/no-git-bin|2|git is needed"
    "broken-git|$PATH|2|git grep failed"
)
check_script_table "$work" scripts/check-layers.sh "${cases[@]}"
finish_checks
