#!/usr/bin/env bash
# Every transcript case once under valgrind's memcheck: any memcheck error,
# a definite leak at a normal end included, fails the step.
#
# The arithmetic is the layer's own software type, so the programs write
# under valgrind exactly what they write natively: every case is checked on
# its output as well.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

command -v valgrind >/dev/null || install_packages valgrind

# The programs of the native build, the optimized build that users get,
# built here if the native suite has not done so.
native=${LABS_NATIVE_BUILD:-build}
[ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native"
cmake --build "$native" -j"$(nproc)" --target transcript_runner
export native

logs=$(mktemp -d)
export logs
# One case: the case file and the case's name in it.
run_case() {
  local file=$1 case=$2 name
  name=$(basename "$file" .cases)_$case
  if "$native/tests/harness/transcript_runner" --bin "$native/bin" \
       --emulator valgrind --emulator --error-exitcode=99 --emulator --leak-check=full \
       --emulator --log-file="$logs/$name.memcheck" --case "$case" "$file" >"$logs/$name.out" 2>&1; then
    echo "pass $file $case"
  else
    echo "differs $file $case"
  fi
}
export -f run_case
started=$(date +%s)
for file in tests/cases/*.cases; do
  "$native/tests/harness/transcript_runner" --list "$file" | sed "s|^|$file |"
done | xargs -P"$(nproc)" -L1 bash -c 'run_case "$0" "$1"' >"$logs/summary"

failed=0
while read -r verdict file case; do
  name=$(basename "$file" .cases)_$case
  errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$logs/$name.memcheck")
  if [ "${errors:-none}" != 0 ]; then
    echo "memcheck errors in $file $case:"
    cat "$logs/$name.memcheck"
    failed=1
  elif [ "$verdict" = differs ]; then
    cat "$logs/$name.out"
    failed=1
  fi
done <"$logs/summary"
echo "valgrind: $(wc -l <"$logs/summary") cases in $(( $(date +%s) - started )) s"
[ "$failed" = 0 ] && rm -rf "$logs"
exit "$failed"
