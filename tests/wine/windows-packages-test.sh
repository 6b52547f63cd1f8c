#!/usr/bin/env bash
# windows-packages-test.sh BUILD_DIR WORK_DIR: the Windows packages as a
# person gets them, under Wine with fresh prefixes on a 16-bit virtual
# display (scripts/with-xvfb.sh 16 runs this). `cpack` in BUILD_DIR makes the
# zip and the installer; then
#   - the zip unpacked into a temporary folder: its program runs there,
#     quits with status 0 on Esc and writes its settings there;
#   - the installer run silently (/S): the files in the user's own programs
#     folder and the Start-menu shortcut; the program started through that
#     shortcut runs in that folder (it finds its model and writes its settings
#     there); the silent uninstall removes the program, the shortcut and the
#     other files it installed and keeps the settings file; with /SETTINGS
#     (what ticking "Settings" does) the settings, depth_test.bmp and the
#     folder go too;
#   - the settings tool in both, run from elsewhere, edits its own folder's
#     file; the programs and the installer carry version information, the
#     programs a manifest that runs them as the invoker, the installer the
#     figure's icon, the shortcut a description, the uninstall entry its size.
# PROBE.exe (pbuffer_formats_probe) asks Wine for the program's pixel format
# first: where Wine's OpenGL has none, the program can only show its box
# "wglChoosePixelFormatARB failed." (run-e2e.sh checks that), so its two runs
# and the settings they write are left out, everything else is checked, and
# the test ends as skipped (77) saying so.
# Usage: windows-packages-test.sh BUILD_DIR WORK_DIR PROBE.exe
set -uo pipefail
build=$(cd "$1" && pwd)
work=$2
probe=$3
# shellcheck source=../support/shell_checks.sh
. "$(dirname "$0")/../support/shell_checks.sh"

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
(cd "$build" && rm -f quorblenimbol-*-win32.* && cpack >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
zip=$(ls "$build"/quorblenimbol-*-win32.zip)
installer=$(ls "$build"/quorblenimbol-*-win32.exe)

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
new_prefix() {
    export WINEPREFIX="$work/$1"
    wineboot --init >/dev/null 2>&1
    wineserver -w
}
end_prefix() { wineserver -k 2>/dev/null || true; }

# Waits for the toy's window, then presses Esc in it as a person would
# (pointer on the figure). 0 when the window appeared.
quit_toy() {
    local window=""
    for _ in $(seq 300); do
        window=$(xdotool search --name '^Quorble Nimbol$' 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || return 1
    sleep 2
    xdotool mousemove 320 240 windowfocus --sync "$window" key Escape 2>/dev/null ||
        xdotool key Escape
    return 0
}

# Runs a command that starts the toy, quits it; prints the status or why not.
run_and_quit() {
    "$@" >"$work/run.log" 2>&1 &
    local runner=$!
    quit_toy || { kill $runner 2>/dev/null; echo "no-window"; return; }
    for _ in $(seq 150); do kill -0 $runner 2>/dev/null || break; sleep 0.1; done
    kill -0 $runner 2>/dev/null && { kill $runner; echo "no-exit"; return; }
    local status=0
    wait $runner || status=$?
    echo $status
}

# ===== The zip =====
new_prefix zip-prefix
runs_toy=1
missing=$(wine "$probe" 2>&1 | tr -d '\r')
case $? in
0) ;;
2) runs_toy=0
   echo "the program's runs left out: Wine's OpenGL has no pixel format for its offscreen target:"
   echo "$missing" ;;
*) runs_toy=0
   fail "the pixel format probe did not run: $missing" ;;
esac
unpacked="$work/unpacked"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip") || fail "unpacking the zip"
folder=$(ls -d "$unpacked"/quorblenimbol-*-win32)
for file in quorblenimbol.exe quorblenimbol-settings.exe nimbol.3ds README.txt LICENSE.txt; do
    [ -f "$folder/$file" ] || fail "zip: no $file"
done
for program in quorblenimbol.exe quorblenimbol-settings.exe; do
    # grep reads to the end (no -q): an early exit would end strings with
    # SIGPIPE, which pipefail reports as a failure.
    strings -el "$folder/$program" | grep -x ProductVersion >/dev/null &&
        strings "$folder/$program" | grep 'level="asInvoker"' >/dev/null &&
        pass "zip: $program has version information and its manifest" ||
        fail "zip: $program lacks version information or manifest"
done
# The README's advice, from another folder: the tool finds its own.
(cd "$work" && wine "$folder/quorblenimbol-settings.exe" --set limitFrameRate=1) >"$work/tool.log" 2>&1
[ "$(od -An -tu1 -j1304 -N4 "$folder/quorblenimbol.cfg" 2>/dev/null | tr -s ' ')" = " 1 0 0 0" ] &&
    (cd "$work" && wine "$folder/quorblenimbol-settings.exe") 2>/dev/null | tr -d '\r' | grep -x 'limitFrameRate=1' >/dev/null &&
    pass "zip: the settings tool sets limitFrameRate in its folder's file" ||
    fail "zip: settings tool: $(cat "$work/tool.log")"
rm -f "$folder/quorblenimbol.cfg"
if [ $runs_toy -eq 1 ]; then
    status=$(cd "$folder" && run_and_quit wine quorblenimbol.exe)
    [ "$status" = 0 ] && pass "zip: the program ran in its folder and quit with 0" || fail "zip: '$status'"
    [ "$(stat -c %s "$folder/quorblenimbol.cfg" 2>/dev/null)" = 1348 ] &&
        pass "zip: settings written in its folder" || fail "zip: no settings file in its folder"
fi
end_prefix

# ===== The installer =====
new_prefix installer-prefix
wine "$installer" /S >"$work/install.log" 2>&1
install_status=$?
wineserver -w
[ $install_status -eq 0 ] && pass "installer /S: status 0" || fail "installer /S: status $install_status"
programs=$(find "$WINEPREFIX/drive_c/users" -type d -path '*/AppData/Local/Programs/Quorble Nimbol' | head -1)
shortcut=$(find "$WINEPREFIX/drive_c/users" -path '*/Start Menu/Programs/Quorble Nimbol.lnk' | head -1)
if [ -z "$programs" ]; then
    fail "installer: nothing in the user's programs folder"
    programs="$work/none"
fi
for file in quorblenimbol.exe quorblenimbol-settings.exe nimbol.3ds README.txt LICENSE.txt uninstall.exe; do
    [ -f "$programs/$file" ] || fail "installer: no $file in '$programs'"
done
[ -n "$shortcut" ] && pass "installer: Start-menu shortcut" || fail "installer: no Start-menu shortcut"
[ -n "$shortcut" ] && strings -el "$shortcut" | grep 'stands on your desktop' >/dev/null &&
    pass "installer: the shortcut has a description" || fail "installer: no description on the shortcut"
size=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\quorblenimbol' \
    /v EstimatedSize 2>/dev/null | tr -d '\r' | awk '$1 == "EstimatedSize" {print $3}')
[ -n "$size" ] && [ $((size)) -gt 0 ] && pass "installer: EstimatedSize $((size)) KB" ||
    fail "installer: no EstimatedSize ('$size')"
strings -el "$installer" | grep -x 'FileDescription' >/dev/null && pass "installer: version information" ||
    fail "installer: no version information"
# The figure's icon: the 32 x 32 image of quorblenimbol.ico is in the installer.
icon="$(dirname "$0")/../../resources/quorblenimbol.ico"
hex() { od -An -tx1 -v "$@" | tr -d ' \n'; }
icon_image=$(hex -j "$(od -An -tu4 -j18 -N4 "$icon" | tr -d ' ')" -N "$(od -An -tu4 -j14 -N4 "$icon" | tr -d ' ')" "$icon")
[[ "$(hex "$installer")" == *"$icon_image"* ]] && pass "installer: the figure's icon" ||
    fail "installer: not the figure's icon"
# The shortcut's program finds its model only in its start-in folder, and
# writes its settings there.
if [ $runs_toy -eq 1 ]; then
    if [ -n "$shortcut" ]; then
        status=$(cd "$work" && run_and_quit wine start /wait /unix "$shortcut")
        [ "$status" = 0 ] && pass "installer: the shortcut's program ran and quit with 0" ||
            fail "installer: shortcut run '$status'"
    fi
    # Every process of the prefix has ended: `start` may return before the
    # program has written its settings and let go of its files.
    wineserver -w
    [ "$(stat -c %s "$programs/quorblenimbol.cfg" 2>/dev/null)" = 1348 ] &&
        pass "installer: settings written in the programs folder" || fail "installer: no settings file"
else
    # No run writes the settings: the settings tool does, for the uninstaller to keep.
    wine "$programs/quorblenimbol-settings.exe" --set limitFrameRate=1 >"$work/tool2.log" 2>&1
    wineserver -w
fi

wine "$programs/uninstall.exe" /S >"$work/uninstall.log" 2>&1
wineserver -w
left=$(cd "$programs" 2>/dev/null && ls -A | tr '\n' ' ')
[ "$left" = "quorblenimbol.cfg " ] && pass "uninstall /S: the program gone, the settings kept" ||
    fail "uninstall /S: left '$left'"
[ -z "$(find "$WINEPREFIX/drive_c/users" -path '*/Start Menu/Programs/Quorble Nimbol.lnk')" ] &&
    pass "uninstall /S: shortcut removed" || fail "uninstall /S: shortcut still there"

# Installed again, with a depth image beside the settings: "Settings" ticked
# removes both and the folder.
wine "$installer" /S >"$work/install2.log" 2>&1
wineserver -w
printf 'BM' >"$programs/depth_test.bmp"
wine "$programs/uninstall.exe" /S /SETTINGS >"$work/uninstall2.log" 2>&1
wineserver -w
[ ! -e "$programs" ] && pass "uninstall /S /SETTINGS: the settings, the depth image and the folder gone" ||
    fail "uninstall /S /SETTINGS: left '$(ls -A "$programs" | tr '\n' ' ')'"
end_prefix

finish_checks || exit 1
if [ $runs_toy -eq 0 ]; then
    echo "SKIPPED the program's runs from the zip and the shortcut: no pixel format for its offscreen target"
    exit 77
fi
