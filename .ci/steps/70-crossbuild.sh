#!/usr/bin/env bash
# The same bytes from every build: the fixed set of inputs of the crossbuild
# tool (tests/crossbuild) run on the native build, on the same programs under
# qemu's emulated x86-64 processor, on the Windows build under
# Wine, the aarch64 build under qemu and the WebAssembly build under Node,
# and each of them compared with the native one. Only the module name and
# the address in a report may differ, and the tool puts those in a common
# form first. A failed write to a pipe that nobody reads ends with the
# system's error number, which is Windows' own there: those few runs are held
# against Linux's numbers on aarch64 and WebAssembly only. Runs after the
# steps that made the three cross builds.
set -euo pipefail
cd "$(dirname "$0")/../.."
step_started=$(date +%s)

native=${LABS_NATIVE_BUILD:-build}
win=${LABS_WINDOWS_BUILD:-build-win}
arm=${LABS_AARCH64_BUILD:-build-aarch64}
wasm=${LABS_WASM_BUILD:-build-wasm}
jobs=$(nproc)

[ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native"
cmake --build "$native" -j"$jobs" --target crossbuild
command -v qemu-x86_64 >/dev/null || { echo "no qemu-x86_64: the aarch64 step installs qemu-user"; exit 1; }
for dir in "$win" "$arm" "$wasm"; do
  [ -d "$dir/bin" ] || { echo "no cross build in $dir: run its step first"; exit 1; }
done

tool=$native/tests/crossbuild/crossbuild
results=$(mktemp -d)
"$tool" count
# Wine's session is started before the runs, apart from them, as for the
# Windows suite: its first programs would otherwise be caught up in it.
export WINEPREFIX="$PWD/$win/wine" WINEDEBUG=-all
sh cmake/wine-run.sh cmd /c exit
started=$(date +%s)
"$tool" run --jobs "$jobs" --bin "$native/bin" --out "$results/native"
"$tool" run --jobs "$jobs" --bin "$win/bin" --exe-suffix .exe --own-system-errors \
  --emulator sh --emulator cmake/wine-run.sh --out "$results/windows"
# The native programs once more on qemu's emulated x86-64 processor: the
# digits must not depend on the CPU that computes them.
"$tool" run --jobs "$jobs" --bin "$native/bin" --emulator qemu-x86_64 --out "$results/qemu-x86_64"
"$tool" run --jobs "$jobs" --bin "$arm/bin" \
  --emulator qemu-aarch64 --emulator -L --emulator /usr/aarch64-linux-gnu --out "$results/aarch64"
"$tool" run --jobs "$jobs" --bin "$wasm/bin" --exe-suffix .wasm \
  --emulator sh --emulator cmake/wasi-run.sh --out "$results/wasm"
status=0
"$tool" compare "$results/native" "$results/qemu-x86_64" "$results/windows" "$results/aarch64" "$results/wasm" ||
  status=$?
echo "the cross-build comparison took $(( $(date +%s) - started )) s, the whole step $(( $(date +%s) - step_started )) s"
wineserver -w
if [ "$status" = 0 ]; then
  rm -rf "$results"
else
  echo "what each build wrote is kept in $results"
fi
exit "$status"
