#!/usr/bin/env bash
# Every transcript case once under valgrind's memcheck: any memcheck error,
# a definite leak at a normal end included, fails the step.
#
# Valgrind carries x87 arithmetic out in 64-bit doubles and keeps no x87
# fault flags, so an overflow is never seen and extended precision is lost.
# The cases below differ under valgrind for that reason alone; for them
# only memcheck's verdict counts, not the program's output.
set -euo pipefail
cd "$(dirname "$0")/../.."

emulation_bound=(
  branchcalc/overflow_of_result   # no overflow fault: Y = +Inf is written
  branchcalc/overflow_of_x        # no overflow fault at the store of 1e400
  pointzone/overflow_at_y_prompt  # likewise for Y
  pointzone/parabola_in_extended_precision  # 3 - X*X rounded to a double
)

cmake -S . -B build-rel-h -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-rel-h -j"$(nproc)" --target transcript_runner

logs=$(mktemp -d)
export logs
run_case() {
  local case=$1 name
  name=$(basename "$(dirname "$case")")_$(basename "$case" .case)
  if build-rel-h/tests/harness/transcript_runner --bin build-rel-h/bin \
       --emulator valgrind --emulator --error-exitcode=99 --emulator --leak-check=full \
       --emulator --log-file="$logs/$name.memcheck" "$case" >"$logs/$name.out" 2>&1; then
    echo "pass $case"
  else
    echo "differs $case"
  fi
}
export -f run_case
started=$(date +%s)
ls tests/cases/*/*.case | xargs -P"$(nproc)" -I{} bash -c 'run_case {}' >"$logs/summary"

failed=0
while read -r verdict case; do
  name=$(basename "$(dirname "$case")")_$(basename "$case" .case)
  errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$logs/$name.memcheck")
  if [ "${errors:-none}" != 0 ]; then
    echo "memcheck errors in $case:"
    cat "$logs/$name.memcheck"
    failed=1
  elif [ "$verdict" = differs ]; then
    short=${case#tests/cases/}
    short=${short%.case}
    if printf '%s\n' "${emulation_bound[@]}" | grep -qx "$short"; then
      echo "memcheck only (x87 emulation): $case"
    else
      cat "$logs/$name.out"
      failed=1
    fi
  fi
done <"$logs/summary"
echo "valgrind: $(wc -l <"$logs/summary") cases in $(( $(date +%s) - started )) s"
[ "$failed" = 0 ] && rm -rf "$logs"
exit "$failed"
