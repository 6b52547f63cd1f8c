#!/usr/bin/env bash
# Runs a command on a fresh virtual X display of its own.
# Usage: scripts/with-xvfb.sh DEPTH COMMAND [ARG...]   (DEPTH: 16 or 24)
# -noreset: without it the server resets itself whenever its last client
# leaves, and a command whose clients come one after another (a tool's
# rounds, a test's program runs) sees a connection refused at random.
set -uo pipefail
depth="$1"
shift

fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/fd"
Xvfb -displayfd 3 -screen 0 1280x1024x"$depth" -nolisten tcp -noreset +extension XTEST \
    +extension SHAPE 3>"$fifo_dir/fd" >"$fifo_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 number <"$fifo_dir/fd" || { echo "with-xvfb: Xvfb did not start" >&2; cat "$fifo_dir/xvfb.log" >&2; kill $xvfb_pid 2>/dev/null; exit 1; }

export DISPLAY=":$number"
"$@"
status=$?
kill $xvfb_pid 2>/dev/null
wait $xvfb_pid 2>/dev/null
rm -rf "$fifo_dir"
exit $status
