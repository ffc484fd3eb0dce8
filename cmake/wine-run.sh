#!/bin/sh
# Runs a program of the Windows build under Wine, for the tests, in the
# prefix WINEPREFIX names (the build folder's own).
#
# A new prefix takes Wine some seconds to set up, with words on standard
# error. And the system processes of a new Wine session are started on
# behalf of its first programs and take those programs' standard output and
# error along, holding them open for as long as the session lasts, so that
# a test would wait for its end. Both are done here instead, apart from the
# tests' pipes and under a lock, so that tests started together neither race
# nor see it: a boot and one trivial program, for with the boot alone a
# test's program started at once is still caught up in it. The session
# lasts until no program has run for five seconds.
set -e
: "${WINEPREFIX:?WINEPREFIX names the Wine prefix}"
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i </dev/null >/dev/null 2>&1 9>&-
        wineserver -w 9>&-
    fi
    # Fails, and nothing more is needed, while a session is running. What
    # starts here lives on and must not hold the lock.
    if wineserver -p5 </dev/null >/dev/null 2>&1 9>&-; then
        wine wineboot </dev/null >/dev/null 2>&1 9>&-
        wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
    fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
