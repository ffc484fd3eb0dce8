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
ctest --preset coverage -j"$(nproc)" -E 'beyond_file_size_limit'

figures=$(mktemp -d)
# A branch that only an exception thrown by the library takes, or one the
# compiler made and no source line shows, is not counted.
gcovr --root . --object-directory build-coverage \
  --filter 'console/' --filter 'relay/' \
  --filter "($(echo branchcalc pointzone tabulate arcangle arraysort | tr ' ' '|'))/" \
  --exclude-unreachable-branches --exclude-throw-branches \
  --json "$figures/lines.json" --json-summary "$figures/summary.json" build-coverage
python3 - "$figures" <<'PY'
import json, os, sys
folder = sys.argv[1]
summary = json.load(open(os.path.join(folder, "summary.json")))
lines = json.load(open(os.path.join(folder, "lines.json")))

def library(path):
    # console/<library>/file, else the program's or the relay's folder.
    parts = path.split("/")
    return "/".join(parts[:2]) if parts[0] == "console" and len(parts) > 2 else parts[0]

def share(covered, total):
    return f"{covered:5}/{total:<5} {100.0 * covered / total:5.1f}%" if total else "    -/-          "

def ranges(numbers):
    out, start = [], None
    for n in numbers + [None]:
        if start is not None and n != last + 1:
            out.append(str(start) if start == last else f"{start}-{last}")
            start = None
        if start is None:
            start = n
        last = n
    return ",".join(out)

uncovered = {}
for f in lines["files"]:
    uncovered[f["file"]] = [l["line_number"] for l in f["lines"]
                            if not l["gcovr/noncode"] and not l["gcovr/excluded"] and l["count"] == 0]

totals = {}
print(f"{'file':42} {'lines':18} {'branches':18} lines no test runs")
for f in summary["files"]:
    name = f["filename"]
    t = totals.setdefault(library(name), [0, 0, 0, 0])
    for i, key in enumerate(["line_covered", "line_total", "branch_covered", "branch_total"]):
        t[i] += f[key]
    print(f"{name:42} {share(f['line_covered'], f['line_total'])} "
          f"{share(f['branch_covered'], f['branch_total'])} {ranges(uncovered.get(name, []))}")
print()
print(f"{'library':42} {'lines':18} {'branches':18}")
for name, t in sorted(totals.items()):
    print(f"{name:42} {share(t[0], t[1])} {share(t[2], t[3])}")
print(f"{'all product code':42} {share(summary['line_covered'], summary['line_total'])} "
      f"{share(summary['branch_covered'], summary['branch_total'])}")
PY
rm -rf "$figures"
echo "coverage took $(( $(date +%s) - started )) s"
