# Sourced by the tests written in shell: each check says "ok: ..." or
# "FAIL: ..." and the failures are counted; finish_checks ends the test.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
finish_checks() {
    echo "$failures failed"
    [ "$failures" -eq 0 ]
}
