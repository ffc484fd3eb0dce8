# Shared by .ci/run and the steps of .ci/steps/, which source it.

# Installs the Debian packages named, if any: a fresh machine has only what
# the CI run itself installs.
install_packages() {
  [ $# -gt 0 ] || return 0
  echo "installing $*"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "$@"
}

# Configures and builds the preset PRESET into DIR, a cross build whose test
# cases the native build in NATIVE runs with the tools named after them
# (built first, NATIVE configured if the native suite has not done so), and
# tells how long the cross build took, as the build of NAME.
cross_build() {
  local preset=$1 dir=$2 native=$3 name=$4 started
  shift 4
  [ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native"
  cmake --build "$native" -j"$(nproc)" --target "$@"
  started=$(date +%s)
  cmake --preset "$preset" -B "$dir" -DLABS_HOST_RUNNER="$PWD/$native/tests/harness/transcript_runner"
  cmake --build "$dir" -j"$(nproc)"
  echo "the $name build took $(( $(date +%s) - started )) s"
}
