#!/usr/bin/env bash
# The web page: the WebAssembly build lays it out in build-wasm/web/, and
# its browser test types sessions into it in Debian's Chromium, headless,
# over a loopback static server. Chromium is installed when missing; the
# page's npm packages come from its lock file (npm ci).
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

native=${LABS_NATIVE_BUILD:-build}
wasm=${LABS_WASM_BUILD:-build-wasm}
jobs=$(nproc)

missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
command -v llvm-strip-14 >/dev/null || missing+=(llvm-14)
install_packages "${missing[@]}"
echo "node $(node --version), $(chromium --version 2>/dev/null)"

(cd web && npm ci --no-audit --no-fund)

# The WebAssembly step has built the programs already; otherwise build them.
if [ ! -f "$wasm/CMakeCache.txt" ]; then
  [ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native"
  cmake --build "$native" -j"$jobs" --target transcript_runner
  cmake --preset wasm -B "$wasm" \
    -DLABS_HOST_RUNNER="$PWD/$native/tests/harness/transcript_runner"
fi
cmake --build "$wasm" -j"$jobs" --target web_page
echo "the page: $(find "$wasm/web" -type f | wc -l) files, $(find "$wasm/web" -type f -printf "%s\n" | awk "{s += \$1} END {print s}") bytes in $wasm/web"

started=$(date +%s)
# Verbose, so that the figures the tests measure are in the log; the tests
# run side by side, each with its own server and browser.
ctest --test-dir "$wasm" -L web --output-on-failure -V -j3
echo "the browser test took $(( $(date +%s) - started )) s; screenshots in $wasm/web-test/"
