#!/bin/sh
# wasi-run.sh PROGRAM.wasm [ARGUMENT]...
#
# Runs a program of the WebAssembly build under Node's WASI: standard input,
# output and error are the process's own, passed through unchanged, and the
# exit code is the program's. Node's own warnings (WASI is marked
# experimental) are kept off standard error. WASI_RUN_NODE_FLAGS may add
# flags for Node and V8, e.g. --wasm-max-mem-pages=N to give the program
# less memory than the 4 GiB a wasm32 module can reach.
set -e
[ $# -ge 1 ] || { echo "usage: wasi-run.sh PROGRAM.wasm [ARGUMENT]..." >&2; exit 2; }
#
# Node 20 runs WASI's calls as V8 "fast API calls", and those corrupt its
# heap once the module's memory has grown while the program keeps calling
# (Node then dies by SIGSEGV after the program's last step); the ordinary
# calls do not.
# shellcheck disable=SC2086  # the flags are words
exec node --no-warnings --no-turbo-fast-api-calls ${WASI_RUN_NODE_FLAGS:-} "$(dirname "$0")/wasi-run.mjs" "$@"
