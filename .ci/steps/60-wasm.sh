#!/usr/bin/env bash
# The WebAssembly build (wasm32-wasi): compiled with clang 14 against
# wasi-libc and the libc++ for wasm32, and every transcript case, the cases
# of the linear memory and the terminal check run under Node's WASI through
# cmake/wasi-run.sh. The cases and the terminal check are run by the native
# build's transcript_runner and program_tests, built here if need be.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh
step_started=$(date +%s)

native=${LABS_NATIVE_BUILD:-build}
wasm=${LABS_WASM_BUILD:-build-wasm}
jobs=$(nproc)

missing=()
command -v clang++-14 >/dev/null || missing+=(clang-14)
command -v wasm-ld-14 >/dev/null || missing+=(lld-14)
[ -f /usr/lib/wasm32-wasi/libc.a ] || missing+=(wasi-libc)
[ -f /usr/lib/wasm32-wasi/libc++.a ] || missing+=(libc++-14-dev-wasm32)
[ -f /usr/lib/wasm32-wasi/libc++abi.a ] || missing+=(libc++abi-14-dev-wasm32)
compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/wasi/libclang_rt.builtins-wasm32.a" >/dev/null ||
  missing+=(libclang-rt-14-dev-wasm32)
command -v node >/dev/null || missing+=(nodejs)
[ -d /usr/src/googletest/googletest ] || missing+=(googletest)
install_packages "${missing[@]}"
echo "node $(node --version)"

cross_build wasm "$wasm" "$native" WebAssembly transcript_runner program_tests

started=$(date +%s)
# The page's browser test (label web) runs in its own step, 80-web.sh.
ctest --test-dir "$wasm" --output-on-failure -j"$jobs" -LE web
echo "the WebAssembly suite under Node took $(( $(date +%s) - started )) s"
echo "the WebAssembly step took $(( $(date +%s) - step_started )) s"
