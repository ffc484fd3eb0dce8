#!/usr/bin/env bash
# The Linux packages: the DEBs that `apt install ./consolelabs_*.deb` takes,
# for amd64 from the native build and for arm64 from the aarch64 cross
# build. Each is unpacked once into a scratch root (dpkg -x), where its files
# must be exactly the five programs and the relay in usr/bin, their manual
# pages, and the README, copyright and changelog in usr/share/doc; lintian
# must report no error and no warning on it, and its programs must run (the
# arm64 ones under qemu). `cmake --install` must give the same layout under
# its prefix.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

native=${LABS_NATIVE_BUILD:-build}
cross=${LABS_AARCH64_BUILD:-build-aarch64}

missing=()
# dpkg-shlibdeps finds the amd64 package's dependencies.
command -v dpkg-shlibdeps >/dev/null && command -v dpkg-deb >/dev/null || missing+=(dpkg-dev)
command -v lintian >/dev/null || missing+=(lintian)
# CPack's DEB generator runs `file` on what it packs.
command -v file >/dev/null || missing+=(file)
command -v aarch64-linux-gnu-g++ >/dev/null || missing+=(g++-aarch64-linux-gnu)
command -v aarch64-linux-gnu-objdump >/dev/null || missing+=(binutils-aarch64-linux-gnu)
command -v qemu-aarch64 >/dev/null || missing+=(qemu-user)
install_packages "${missing[@]}"

programs=(arcangle arraysort branchcalc cp866tty pointzone tabulate)

# Makes the package of the build in DIR and prints its path.
make_deb() {
  local dir=$1 debs
  rm -f "$dir"/consolelabs_*.deb
  (cd "$dir" && cpack -G DEB >/dev/null)
  debs=("$dir"/consolelabs_*.deb)
  [ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || { echo "no single consolelabs_*.deb in $dir" >&2; return 1; }
  echo "${debs[0]}"
}

[ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native"
cmake --build "$native" -j"$(nproc)" --target "${programs[@]}" documents
amd64_deb=$(make_deb "$native")

# The arm64 package finds its Depends itself, from the C library version
# its programs ask for; the check below holds it to those programs.
cmake --preset aarch64 -B "$cross" >/dev/null
cmake --build "$cross" -j"$(nproc)" --target "${programs[@]}" documents
arm64_deb=$(make_deb "$cross")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expected="usr/bin/arcangle
usr/bin/arraysort
usr/bin/branchcalc
usr/bin/cp866tty
usr/bin/pointzone
usr/bin/tabulate
usr/share/doc/consolelabs/README.md
usr/share/doc/consolelabs/changelog.gz
usr/share/doc/consolelabs/copyright
usr/share/man/man1/arcangle.1.gz
usr/share/man/man1/arraysort.1.gz
usr/share/man/man1/branchcalc.1.gz
usr/share/man/man1/cp866tty.1.gz
usr/share/man/man1/pointzone.1.gz
usr/share/man/man1/tabulate.1.gz"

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

# The package DEB of architecture ARCH, its programs run by RUN (a command
# prefix, empty for this machine's).
check_deb() {
  local deb=$1 arch=$2 root program lint
  shift 2
  root=$scratch/$arch
  dpkg -x "$deb" "$root"
  check_tree "$(basename "$deb")" "$root" "$expected"
  for field in Package Version Architecture Depends Maintainer Description; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || { echo "$arch: the package has no $field field"; failed=1; }
  done
  [ "$(dpkg-deb -f "$deb" Package)" = consolelabs ] || { echo "$arch: the package is not named consolelabs"; failed=1; }
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || { echo "$arch: the package is for $(dpkg-deb -f "$deb" Architecture)"; failed=1; }
  dpkg-deb -f "$deb" Depends | grep -q 'libc6' || { echo "$arch: the package does not depend on libc6"; failed=1; }

  # lintian's tags of the levels error and warning; info and pedantic ones
  # are shown but pass.
  lint=$(lintian --info --display-info "$deb" 2>&1 | grep -v '^running with root privileges' || true)
  [ -z "$lint" ] || echo "$lint" | grep -v '^N:' | sed 's/ \[.*//' | sort | uniq -c | sed "s/^ */$arch lintian: /"
  if echo "$lint" | grep -q '^[EW]:'; then
    echo "$arch: lintian reports errors or warnings"
    failed=1
  fi

  # The unpacked programs run: a pass of branchcalc and a short arraysort.
  local bin=$root/usr/bin
  for program in "${programs[@]}"; do
    [ -x "$bin/$program" ] || { echo "$arch: usr/bin/$program is not executable"; failed=1; }
  done
  if ! printf '3\nN\n' | "$@" "$bin/branchcalc" | grep -q 'Y = 20.3393603'; then
    echo "$arch: the packaged branchcalc does not compute its first pass"
    failed=1
  fi
  if [ "$(printf '3\n\n' | "$@" "$bin/arraysort" | tail -n 1 | tr -cd ' ' | wc -c)" != 3 ]; then
    echo "$arch: the packaged arraysort does not print three values"
    failed=1
  fi
  echo "package $(basename "$deb"): $(echo "$expected" | wc -l) files, Depends: $(dpkg-deb -f "$deb" Depends)"
}

check_deb "$amd64_deb" amd64
check_deb "$arm64_deb" arm64 qemu-aarch64 -L /usr/aarch64-linux-gnu

# The C library versions each package's programs ask for are at most the
# one the package depends on.
check_glibc() {
  local arch=$1 deb=$2 objdump=$3 need have
  need=$("$objdump" -p "$scratch/$arch"/usr/bin/* | sed -n 's/.*GLIBC_\([0-9.]*\).*/\1/p' | sort -V | tail -n 1)
  have=$(dpkg-deb -f "$deb" Depends | sed -n 's/.*libc6 (>= \([0-9.]*\)).*/\1/p')
  if [ -z "$need" ] || [ "$(printf '%s\n%s\n' "$need" "${have:-0}" | sort -V | tail -n 1)" != "${have:-0}" ]; then
    echo "$arch: the programs need GLIBC_${need:-?}, the package depends on libc6 (>= ${have:-any})"
    failed=1
  fi
}
check_glibc amd64 "$amd64_deb" objdump
check_glibc arm64 "$arm64_deb" aarch64-linux-gnu-objdump

# The plain install, under a prefix of its own.
cmake --install "$native" --prefix "$scratch/prefix" >/dev/null
check_tree "cmake --install" "$scratch/prefix" "$(echo "$expected" | sed 's|^usr/||')"

[ "$failed" = 0 ] && echo "packages: amd64 and arm64 as expected; lintian clean; the programs run"
exit "$failed"
