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
