#!/usr/bin/env bash
# The aarch64 Linux build: cross-compiled with g++-aarch64-linux-gnu, and
# every transcript case, the console unit tests, the processor faults and
# the terminal check run under qemu-aarch64. The cases and the terminal
# check are run by the native build's transcript_runner and program_tests,
# built here if the native suite has not already done so.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh
step_started=$(date +%s)

native=${LABS_NATIVE_BUILD:-build}
cross=${LABS_AARCH64_BUILD:-build-aarch64}
jobs=$(nproc)

missing=()
command -v aarch64-linux-gnu-g++ >/dev/null || missing+=(g++-aarch64-linux-gnu)
command -v qemu-aarch64 >/dev/null || missing+=(qemu-user)
[ -d /usr/src/googletest/googletest ] || missing+=(googletest)
install_packages "${missing[@]}"

cross_build aarch64 "$cross" "$native" aarch64 transcript_runner program_tests

started=$(date +%s)
ctest --test-dir "$cross" --output-on-failure -j"$jobs"
echo "the aarch64 suite under qemu took $(( $(date +%s) - started )) s"
echo "the aarch64 step took $(( $(date +%s) - step_started )) s"
