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
command -v wasm-opt >/dev/null || missing+=(binaryen)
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
cmake --build "$wasm" -j"$jobs" --target web_page web_archive
echo "the page: $(find "$wasm/web" -type f | wc -l) files, $(find "$wasm/web" -type f -printf "%s\n" | awk "{s += \$1} END {print s}") bytes in $wasm/web"

# The archive for a static host holds the page's folder as it is, file for
# file, with every file its service worker keeps and the five programs.
archive=$wasm/consolelabs-web.zip
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$OLDPWD/$archive")
diff -r "$wasm/web" "$unpacked/consolelabs-web" || { echo "$archive differs from $wasm/web"; exit 1; }
for file in index.html sw.js $(sed -n "/^const FILES = \[/,/^\];/s/^ *'\(.*\)',\?$/\1/p" "$wasm/web/sw.js") \
            programs/{branchcalc,pointzone,tabulate,arcangle,arraysort}.wasm; do
  [ -f "$unpacked/consolelabs-web/$file" ] || { echo "$archive lacks consolelabs-web/$file"; exit 1; }
done
echo "the archive: $archive, $(find "$unpacked" -type f | wc -l) files, $(stat -c %s "$archive") bytes, the page's folder as it is"

started=$(date +%s)
# Verbose, so that the figures the tests measure are in the log; the tests
# run side by side, each with its own server and browser.
ctest --test-dir "$wasm" -L web --output-on-failure -V -j3
echo "the browser test took $(( $(date +%s) - started )) s; screenshots in $wasm/web-test/"
