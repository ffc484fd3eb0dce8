// The fixed bulk set of inputs that every build of the programs must answer
// with the same bytes: made here from a seeded generator of our own, so it
// is the same set on every machine and in every run.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "process.h"

namespace crossbuild {

// One run of one program: its standard input, and how many inputs of the
// set (values of X, points, tokens, screens, counts) it carries.
struct Run {
    std::string name;     // unique, usable as a file name
    std::string program;  // branchcalc, pointzone, tabulate, arcangle or arraysort
    std::string input;
    std::size_t inputs = 0;
    // The values of an arraysort run are random: their digits are masked
    // before the comparison, the rest of its bytes compared as they are.
    bool randomValues = false;
    // Where standard output goes: captured, or a device or pipe that fails.
    harness::StdoutSink sink = harness::StdoutSink::Captured;
    std::string sinkPath{};
    // The run ends with the system's own number for a failed write, which
    // is Linux's on Linux and WASI and Windows' own on Windows.
    bool systemError = false;
};

// `scale` multiplies the drawn values, tokens and points: 1 in CI, more
// for a full count by hand.
std::vector<Run> MakeRuns(int scale);

}  // namespace crossbuild
