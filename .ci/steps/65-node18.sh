#!/usr/bin/env bash
# The WebAssembly suite once more, under the Node that Debian 12 itself
# installs (18, the oldest that runs the programs), whatever Node this
# machine has: the transcript cases, the unit tests and the terminal check of
# the WebAssembly build, and the page's unit tests. That Node lives in a
# minimal Debian 12 root made by debootstrap with nodejs alone, kept outside
# the clone (LABS_NODE18_ROOT) so that later runs reuse it. The suite runs on
# this machine; only each `node` of it runs inside the root, through a
# stand-in for `node` put first in PATH, with the clone bound at its own path
# inside the root in a mount namespace of the step's own, which no mount
# outlives. Runs after 60-wasm.sh, whose build it tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh
step_started=$(date +%s)

wasm=${LABS_WASM_BUILD:-build-wasm}
root=${LABS_NODE18_ROOT:-/var/cache/consolelabs/debian12-node}
jobs=$(nproc)
[ -d "$wasm/bin" ] || { echo "no WebAssembly build in $wasm: run 60-wasm.sh first"; exit 1; }

# The root is made whole or not at all: a run stopped while making it leaves
# no mark, and the next one starts it again.
if [ ! -f "$root/.made" ]; then
  command -v debootstrap >/dev/null || install_packages debootstrap
  started=$(date +%s)
  case $root in /|'') echo "LABS_NODE18_ROOT must name a folder of its own"; exit 1 ;; esac
  rm -rf "$root"
  mkdir -p "$(dirname "$root")"
  # From the Debian mirror this machine's apt uses (debootstrap's own when
  # none is found).
  mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null |
    awk '$2 == "bookworm" { print $1; exit }')
  debootstrap --variant=minbase --include=nodejs bookworm "$root" ${mirror:+"$mirror"} >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log"; exit 1; }
  touch "$root/.made"
  echo "the Debian 12 root with its nodejs took $(( $(date +%s) - started )) s to make, in $root"
fi

stand_in=$(mktemp -d)
trap 'rm -rf "$stand_in"' EXIT
# The machine's certificate list, which Node may be told to read, is not in
# the root.
cat >"$stand_in/node" <<EOF
#!/bin/sh
exec chroot '$root' /usr/bin/env -u NODE_EXTRA_CA_CERTS sh -c 'cd "\$0" 2>/dev/null || cd /; exec /usr/bin/node "\$@"' "\$PWD" "\$@"
EOF
chmod +x "$stand_in/node"

wasm_dir=$(realpath "$wasm")
export root stand_in wasm_dir jobs
unshare --mount --propagation private bash -euo pipefail -c '
  bind() { mkdir -p "$root$1" && mount --bind "$1" "$root$1"; }
  bind "$PWD"
  # The test of the file server reads its memory use there.
  bind /proc
  case $wasm_dir in "$PWD"/*) ;; *) bind "$wasm_dir" ;; esac
  export PATH="$stand_in:$PATH"
  echo "node $(node --version), from the Debian 12 root"
  started=$(date +%s)
  ctest --test-dir "$wasm_dir" --output-on-failure -j"$jobs" -LE web
  node web/test/units.test.mjs
  node web/test/serve.test.mjs
  LABS_FRONT_WASM="$wasm_dir/web-build/front.wasm" node web/test/front.test.mjs
  echo "the WebAssembly suite under Node 18 took $(( $(date +%s) - started )) s"
'
echo "the Node 18 step took $(( $(date +%s) - step_started )) s"
