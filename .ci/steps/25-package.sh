#!/usr/bin/env bash
# The Linux package: the DEB that `apt install ./consolelabs_*.deb` takes,
# made from the native build and unpacked once into a scratch root
# (dpkg -x), where its files must be exactly the five programs and the relay
# in usr/bin and the README in usr/share/doc/consolelabs, and its programs
# must run. `cmake --install` must give the same layout under its prefix.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

native=${LABS_NATIVE_BUILD:-build}

# dpkg-shlibdeps finds the package's dependencies.
if ! command -v dpkg-shlibdeps >/dev/null || ! command -v dpkg-deb >/dev/null; then
  install_packages dpkg-dev
fi

[ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native"
cmake --build "$native" -j"$(nproc)"
rm -f "$native"/consolelabs_*.deb
(cd "$native" && cpack -G DEB)
debs=("$native"/consolelabs_*.deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || { echo "no single consolelabs_*.deb in $native"; exit 1; }
deb=${debs[0]}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expected="usr/bin/arcangle
usr/bin/arraysort
usr/bin/branchcalc
usr/bin/cp866tty
usr/bin/pointzone
usr/bin/tabulate
usr/share/doc/consolelabs/README.md"

# Files of a tree, one a line, relative to its root.
files_of() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

failed=0
check_tree() {
  local what=$1 root=$2 want=$3 got
  got=$(files_of "$root")
  if [ "$got" != "$want" ]; then
    echo "$what: the files differ from the expected ones:"
    diff <(echo "$want") <(echo "$got") || true
    failed=1
  fi
}

dpkg -x "$deb" "$scratch/root"
check_tree "$(basename "$deb")" "$scratch/root" "$expected"

for field in Package Version Architecture Depends; do
  value=$(dpkg-deb -f "$deb" "$field")
  [ -n "$value" ] || { echo "the package has no $field field"; failed=1; }
done
[ "$(dpkg-deb -f "$deb" Package)" = consolelabs ] || { echo "the package is not named consolelabs"; failed=1; }
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || { echo "the package does not depend on libc6"; failed=1; }

# The unpacked programs run: a pass of branchcalc and a short arraysort.
bin=$scratch/root/usr/bin
for program in arcangle arraysort branchcalc pointzone tabulate cp866tty; do
  [ -x "$bin/$program" ] || { echo "usr/bin/$program is not executable"; failed=1; }
done
if ! printf '3\nN\n' | "$bin/branchcalc" | grep -q 'Y = 20.3393603'; then
  echo "the packaged branchcalc does not compute its first pass"
  failed=1
fi
if [ "$(printf '3\n\n' | "$bin/arraysort" | tail -n 1 | tr -cd ' ' | wc -c)" != 3 ]; then
  echo "the packaged arraysort does not print three values"
  failed=1
fi

# The plain install, under a prefix of its own.
cmake --install "$native" --prefix "$scratch/prefix" >/dev/null
check_tree "cmake --install" "$scratch/prefix" "$(echo "$expected" | sed 's|^usr/||')"

[ "$failed" = 0 ] && echo "package $(basename "$deb"): $(echo "$expected" | wc -l) files as expected; the programs run"
exit "$failed"
