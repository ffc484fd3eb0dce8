#!/usr/bin/env bash
# The whole unit and transcript suite once more, with the programs, the
# console layer and the tests built with the address and undefined-behaviour
# sanitizers (the "asan" preset).
#
# The preset's test environment: leak checking stays on, since a leak at a
# normal end is a real one; a run that ends through a report leaves by
# _Exit, where the leak check never runs, so it raises no false alarm there.
# Sanitizer findings exit with 86 (ASan, LSan) and 87 (UBSan), because 1 is
# the programs' own exit code for a report and must not pass for it.
#
# The runs under `ulimit -v` skip themselves here, as ASan reserves
# terabytes of shadow address space and cannot start under such a limit;
# the plain build runs them.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset asan
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)"
