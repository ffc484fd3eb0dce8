#!/usr/bin/env bash
# What the tests reach of the product code: the whole native suite once
# more, built with gcov's counters (the "coverage" preset), then the line
# and branch figures of each file of the console layer, the programs and the
# relay, each library's total, and the lines no test runs. A map, not a
# target: the step fails only when the build or a test does.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

missing=()
command -v gcovr >/dev/null || missing+=(gcovr)
[ -f /usr/include/mpfr.h ] || missing+=(libmpfr-dev)
install_packages "${missing[@]}"

started=$(date +%s)
# Always from scratch: the counters of an earlier run would add to these,
# and the notes of objects that a changed tree no longer builds would be
# read against sources whose lines have moved.
rm -rf build-coverage
cmake --preset coverage
cmake --build --preset coverage -j"$(nproc)"
# A case run under a file-size limit cannot write its counters either: the
# limit cuts the counter files short and every later run of the same
# objects then fails to merge them. Those cases run in every other build.
ctest --preset coverage -j"$(nproc)" -E 'beyond_file_size_limit|BeyondTheFileSizeLimit'

figures=$(mktemp -d)
# A branch that only an exception thrown by the library takes, or one the
# compiler made and no source line shows, is not counted.
gcovr --root . --object-directory build-coverage \
  --filter 'console/' --filter 'relay/' \
  --filter "($(echo branchcalc pointzone tabulate arcangle arraysort | tr ' ' '|'))/" \
  --exclude-unreachable-branches --exclude-throw-branches \
  --json "$figures/lines.json" --json-summary "$figures/summary.json" build-coverage
python3 .ci/coverage_figures.py "$figures"
rm -rf "$figures"
echo "coverage took $(( $(date +%s) - started )) s"
