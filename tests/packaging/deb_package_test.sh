#!/usr/bin/env bash
# The Debian package as a person gets it: built by scripts/package.sh, passed
# by lintian (no errors) and by the validators of its desktop entry, AppStream
# data and manual pages, then unpacked into a temporary root whose launcher
# runs on this X display with a temporary XDG_DATA_HOME: the window appears,
# the model is seeded into the per-user folder, Esc ends the toy with status 0
# and the settings file is written there; --model with a bad file changes
# nothing and says so in a box as well; limitFrameRate set with the settings
# tool survives a run of the toy.
#
# Usage: deb_package_test.sh SOURCE_DIR WORK_DIR   (on an X display: DISPLAY set)
set -uo pipefail
source_dir=$1
work=$2
# shellcheck source=../support/shell_checks.sh
. "$(dirname "$0")/../support/shell_checks.sh"

rm -rf "$work"
mkdir -p "$work"
QN_JOBS=${QN_JOBS:-2} "$source_dir/scripts/package.sh" "$work/build" || { echo "FAIL: package build"; exit 1; }
deb=$(ls "$work"/build/quorblenimbol_*.deb)

root="$work/root"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }

# ===== As a packager ships it, and the validators =====
ar t "$deb" | grep -qx 'data.tar.xz' && pass "xz compression" || fail "data not xz: $(ar t "$deb" | tr '\n' ' ')"
for binary in "$root"/usr/games/quorblenimbol-settings "$root"/usr/libexec/quorblenimbol/*; do
    readelf -S "$binary" | grep -q '\.comment' && fail "a .comment section in ${binary#"$root"}"
    grep -q -F -e "$source_dir" -e "$work" "$binary" && fail "a build path in ${binary#"$root"}"
done
pass "no .comment section and no build path in the binaries"
placeholders=$(grep -rl 'example\.org' "$root/usr/share/metainfo" "$root/usr/share/applications" 2>/dev/null)
[ -z "$placeholders" ] && pass "no placeholder address ships" || fail "placeholder addresses in: $placeholders"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] && pass "the AppStream id names its file" ||
    fail "AppStream id '$id' in $(basename "$metainfo")"
desktop-file-validate "$root"/usr/share/applications/quorblenimbol.desktop && pass "desktop-file-validate" ||
    fail "desktop-file-validate"
# The toy has no public home yet (QN_HOMEPAGE in packaging/CMakeLists.txt), so
# its data names no homepage. AppStream 1.0 warns of that (url-homepage-missing)
# and takes the warning down to a note when told; AppStream 0.16 has no such
# check and refuses the override of a tag it does not know. Any other finding
# fails either; with a homepage written the override is not given.
appstream_validate() {
    appstreamcli validate --no-net --pedantic "$@" "$metainfo" >"$work/appstream.log" 2>&1
}
lintian_options=()
if grep -q '<url type="homepage">' "$metainfo"; then
    appstream_validate
elif appstream_validate --override=url-homepage-missing=info; then
    # lintian's AppStream check is the same validation without the override:
    # its one finding is this one, and the validation above had no other.
    lintian_options=(--suppress-tags appstream-metadata-validation-failed)
else
    grep -q "'url-homepage-missing' is not recognized" "$work/appstream.log" && appstream_validate
fi && pass "appstreamcli validate" || fail "appstreamcli validate: $(cat "$work/appstream.log")"
lintian --fail-on error "${lintian_options[@]}" "$deb" >"$work/lintian.log" 2>&1 && pass "lintian: no errors" ||
    fail "lintian: $(cat "$work/lintian.log")"
grep -E '^[WE]:' "$work/lintian.log" | sed 's/^/  lintian: /'
for page in "$root"/usr/share/man/man6/*.6.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] && pass "man --warnings ${page##*/}" || fail "man ${page##*/}: $warnings"
done
for size in 16 32 48 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/quorblenimbol.png"
    seen=$(identify -format '%m %w %h %A' "$icon" 2>/dev/null)
    decoded=$(convert "$icon" rgba:- 2>/dev/null | wc -c)
    [[ "$seen" == "PNG $size $size "[Bb]lend* || "$seen" == "PNG $size $size True" ]] &&
        [ "$decoded" = $((size * size * 4)) ] &&
        pass "icon ${size}x$size" || fail "icon ${size}x$size: '$seen', $decoded bytes decoded"
done

stored_256=$(stat -c %s "$root/usr/share/icons/hicolor/256x256/apps/quorblenimbol.png")
[ "$stored_256" -lt 100000 ] && pass "the 256 px icon compressed ($stored_256 bytes)" ||
    fail "the 256 px icon takes $stored_256 bytes"

# ===== The launcher on X =====
launcher="$root/usr/games/quorblenimbol"
settings_tool="$root/usr/games/quorblenimbol-settings"
export XDG_DATA_HOME="$work/data home"
folder="$XDG_DATA_HOME/quorblenimbol"

# Starts the launcher, waits for the toy's window, presses Esc; prints the
# launcher's exit status (or "no-window").
run_toy() {
    "$launcher" >"$work/toy.log" 2>&1 &
    local toy=$! shown=0
    for _ in $(seq 150); do
        if xwininfo -name "Quorble Nimbol" >/dev/null 2>&1; then shown=1; break; fi
        sleep 0.1
    done
    sleep 1
    xdotool key Escape
    local status=0
    for _ in $(seq 100); do kill -0 $toy 2>/dev/null || break; sleep 0.1; done
    kill -0 $toy 2>/dev/null && { kill $toy; echo "no-exit"; return; }
    wait $toy || status=$?
    [ $shown -eq 1 ] && echo "$status" || echo "no-window"
}

status=$(run_toy)
[ "$status" = 0 ] && pass "the toy's window appeared and Esc ended it with 0" ||
    fail "first run: '$status' ($(cat "$work/toy.log"))"
cmp -s "$folder/nimbol.3ds" "$root/usr/share/games/quorblenimbol/nimbol.3ds" &&
    pass "model seeded into the per-user folder" || fail "model not seeded in '$folder'"
[ "$(stat -c %s "$folder/quorblenimbol.cfg" 2>/dev/null)" = 1348 ] &&
    pass "settings file written (1348 bytes)" || fail "no settings file of 1348 bytes"

# A bad model changes nothing; started without a terminal (as from the
# menu), the launcher says so in a box too, which Return closes.
before=$(cd "$folder" && sha256sum -- * | sort)
printf 'not a model' >"$work/bad.3ds"
"$launcher" --model "$work/bad.3ds" >"$work/bad.log" 2>&1 </dev/null &
launcher_pid=$!
box_text=""
for _ in $(seq 600); do
    for box in $(xdotool search --name '^Quorble Nimbol$' 2>/dev/null); do
        box_text=$(xprop -id "$box" -notype _QN_MESSAGE_TEXT 2>/dev/null)
        case $box_text in *"nothing was changed"*) break 2 ;; esac
    done
    sleep 0.1
done
xdotool key Return
for _ in $(seq 600); do kill -0 $launcher_pid 2>/dev/null || break; sleep 0.1; done
bad_status=0
wait $launcher_pid || bad_status=$?
after=$(cd "$folder" && sha256sum -- * | sort)
[ $bad_status -eq 1 ] && [ "$before" = "$after" ] && grep -q "nothing was changed" "$work/bad.log" &&
    pass "--model with a bad file: status 1, nothing changed" ||
    fail "--model bad: status $bad_status, $(cat "$work/bad.log")"
case $box_text in
    *"nothing was changed"*) pass "the failure shown in a box" ;;
    *) fail "no box with the failure (last seen: '$box_text')" ;;
esac

# limitFrameRate through the settings tool and a run of the toy.
"$settings_tool" --set limitFrameRate=1 || fail "settings tool --set"
status=$(run_toy)
value=$("$settings_tool" | sed -n 's/^limitFrameRate=//p')
byte=$(od -An -tu1 -j1304 -N4 "$folder/quorblenimbol.cfg" | tr -s ' ')
[ "$status" = 0 ] && [ "$value" = 1 ] && [ "$byte" = " 1 0 0 0" ] &&
    pass "limitFrameRate=1 kept through a run of the toy" ||
    fail "limitFrameRate round trip: status '$status', value '$value', bytes '$byte'"
"$settings_tool" --set limitFrameRate=0 && [ "$("$settings_tool" | sed -n 's/^limitFrameRate=//p')" = 0 ] &&
    pass "limitFrameRate back to 0" || fail "limitFrameRate back to 0"

finish_checks
