# Sourced by the tests written in shell: each check says "ok: ..." or
# "FAIL: ..." and the failures are counted; finish_checks ends the test.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
finish_checks() {
    echo "$failures failed"
    [ "$failures" -eq 0 ]
}

# A check script of the tree run in each fixture repository of a table, rows
# "repository|PATH|status|text the output must hold", the repositories being
# folders of WORK: a row passes when the script ends with that status and
# says that text.
# Usage: check_script_table WORK SCRIPT ROW...
check_script_table() {
    local work=$1 script=$2 row repository path expected_status expected_text output status what
    shift 2
    for row in "$@"; do
        IFS='|' read -r repository path expected_status expected_text <<<"$row"
        output=$(PATH=$path bash "$work/$repository/$script" 2>&1)
        status=$?
        what="$repository (PATH ${path##*/})"
        if [ "$status" = "$expected_status" ] && [[ "$output" == *"$expected_text"* ]]; then
            pass "$what: status $status"
        else
            fail "$what: status $status, expected $expected_status with '$expected_text'; said: $output"
        fi
    done
}
