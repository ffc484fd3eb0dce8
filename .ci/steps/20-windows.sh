#!/usr/bin/env bash
# The Windows x64 build: cross-compiled with MinGW-w64, every transcript case
# and the x87 checks run under Wine, and the ZIP package made. The cases are
# run by the transcript_runner of the native build, which is built here if
# the native suite has not already done so.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

native=${LABS_NATIVE_BUILD:-build}
win=${LABS_WINDOWS_BUILD:-build-win}
jobs=$(nproc)

missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64)
[ -x /usr/lib/wine/wine64 ] && command -v wine >/dev/null || missing+=(wine64)
install_packages "${missing[@]}"

cross_build windows "$win" "$native" Windows transcript_runner

# The Wine prefix of the build is set up (some seconds, once) before the
# timed suite; the tests' own runs under wine-run.sh would do it otherwise.
export WINEPREFIX="$PWD/$win/wine" WINEDEBUG=-all
sh cmake/wine-run.sh cmd /c exit

started=$(date +%s)
# Now and then Wine fails to start a program at all: no output, exit code
# 1, and the same case passes when run again. A case gets a second run for
# that; one that fails twice fails the step, and the first failure is shown.
ctest --test-dir "$win" --output-on-failure -j"$jobs" --repeat until-pass:2
echo "the Windows suite under Wine took $(( $(date +%s) - started )) s"

(cd "$win" && cpack -G ZIP)
# Nothing of Wine's is left running after the step.
wineserver -w
