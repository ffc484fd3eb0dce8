#!/usr/bin/env bash
# The math functions against MPFR: MPFR is installed when missing, and the
# native build, configured again to find it, builds and runs the suite at
# its default count (some seconds).
set -euo pipefail
cd "$(dirname "$0")/../.."

native=${LABS_NATIVE_BUILD:-build}
jobs=$(nproc)

if [ ! -f /usr/include/mpfr.h ]; then
  echo "installing libmpfr-dev"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q libmpfr-dev
fi

cmake -S . -B "$native"
cmake --build "$native" -j"$jobs" --target xmath_mpfr_tests
ctest --test-dir "$native" --output-on-failure -j"$jobs" -R '^XmathMpfr\.'
