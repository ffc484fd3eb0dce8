#!/bin/sh
# answer_beyond_memory.sh WASI-RUN BRANCHCALC.wasm
#
# branchcalc under a linear memory held to 64 MiB, given an answer line of
# 96 MiB: the answer is held whole, so the program must end through the
# exception report with the out-of-memory message and exit code 1, never by
# a trap of the runtime.
set -u
run=$1 program=$2
err=$(mktemp)
trap 'rm -f "$err"' EXIT
{ printf '3\n'; head -c 100663296 /dev/zero | tr '\0' y; printf '\n'; } |
  WASI_RUN_NODE_FLAGS=--wasm-max-mem-pages=1024 sh "$run" "$program" >/dev/null 2>"$err"
code=$?
expected=$(printf 'Exception EOutOfMemory in module branchcalc.wasm at 00000000.\r\nOut of memory.\r\n\r\n')
actual=$(cat "$err")
if [ "$code" = 1 ] && [ "$actual" = "$expected" ]; then
  echo "passed: exit code 1 and the out-of-memory report"
  exit 0
fi
echo "failed: exit code $code, standard error:"
cat "$err"
exit 1
