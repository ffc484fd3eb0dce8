#!/usr/bin/env python3
"""The coverage figures of .ci/steps/15-coverage.sh, from the two reports
gcovr wrote into FOLDER (lines.json, summary.json): each file's line and
branch figures and the lines no test runs, then each library's total and
the whole product code's.

Usage: coverage_figures.py FOLDER
"""
import json
import os
import sys


def library(path):
    """console/<library> for a file of the console layer, else the
    program's or the relay's folder."""
    parts = path.split("/")
    return "/".join(parts[:2]) if parts[0] == "console" and len(parts) > 2 else parts[0]


def share(covered, total):
    return f"{covered:5}/{total:<5} {100.0 * covered / total:5.1f}%" if total else "    -/-          "


def ranges(numbers):
    """Sorted line numbers as runs: 3,7-9,12."""
    out, start, last = [], None, None
    for n in numbers + [None]:
        if start is not None and n != last + 1:
            out.append(str(start) if start == last else f"{start}-{last}")
            start = None
        if start is None:
            start = n
        last = n
    return ",".join(out)


def uncovered_lines(lines):
    """Each file's lines of code that no test runs."""
    return {f["file"]: [line["line_number"] for line in f["lines"]
                        if not line["gcovr/noncode"] and not line["gcovr/excluded"] and line["count"] == 0]
            for f in lines["files"]}


def main(folder):
    with open(os.path.join(folder, "summary.json")) as f:
        summary = json.load(f)
    with open(os.path.join(folder, "lines.json")) as f:
        uncovered = uncovered_lines(json.load(f))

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


if __name__ == "__main__":
    main(sys.argv[1])
