#!/usr/bin/env bash
# check-test-labels.sh BUILD: every CTest test of BUILD is in a family (a
# label: docs/development.md, "Test families"), so that running the families
# one by one runs the whole suite. Names the tests that have none.
set -euo pipefail
build=${1:?usage: check-test-labels.sh BUILD}
listing=$(ctest --test-dir "$build" -N -LE '.')
unlabelled=$(sed -n 's/^ *Test *#[0-9]*: //p' <<< "$listing")
if [ -n "$unlabelled" ]; then
    echo "check-test-labels: tests in no family (give them a label where they are declared):"
    echo "$unlabelled"
    exit 1
fi
