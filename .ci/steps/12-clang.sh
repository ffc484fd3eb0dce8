#!/usr/bin/env bash
# The whole native suite once more, built with Clang instead of GCC, as the
# README's test command builds it (the optimized build, link-time
# optimization included), warning-free like the GCC build: warnings are
# errors in both.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

dir=${LABS_CLANG_BUILD:-build-clang}
jobs=$(nproc)

# Clang, and LLVM's archiver and object tools, which its link-time
# optimization wants; GoogleTest, Google Benchmark and MPFR as for GCC.
missing=()
command -v clang++ >/dev/null || missing+=(clang)
command -v llvm-ar >/dev/null && command -v llvm-objcopy >/dev/null || missing+=(llvm)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
[ -f /usr/include/mpfr.h ] || missing+=(libmpfr-dev)
install_packages "${missing[@]}"
echo "$(clang++ --version | head -n 1)"

started=$(date +%s)
CC=clang CXX=clang++ cmake -S . -B "$dir"
cmake --build "$dir" -j"$jobs"
built=$(date +%s)
ctest --test-dir "$dir" --output-on-failure -j"$jobs"
echo "with Clang: the build took $(( built - started )) s, the suite $(( $(date +%s) - built )) s"
