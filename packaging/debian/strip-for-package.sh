#!/bin/sh
# The strip of the Debian package's binaries (CMAKE_STRIP of
# scripts/package.sh): everything a run does not need goes, as Debian's own
# packages strip them, the compiler's .comment and .note sections included.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
