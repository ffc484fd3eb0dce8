// How a program ends on a failure. Each program links one of the two report
// units: exception_report.cpp (the three-line report on standard error,
// exit code 1) or runtime_error_line.cpp (one line on standard output, the
// failure's code as the exit code).
#pragma once

#include <string>

#include "os.h"

enum class Failure {
    InOut,        // a failed CheckIO; the code is the I/O result
    Overflow,     // floating-point overflow, the store of a too-large double included
    InvalidOp,    // floating-point invalid operation
    ZeroDivide,   // floating-point division by zero
    RangeError,   // a size out of range
    OutOfMemory,  // memory that cannot be had
};

// The report names the caller. A function that finds a failure on its
// caller's behalf (CheckIO, SayLine, ReadReal, arraysort's SetLength) is
// marked REPORTS_CALLER and charges the failure to OS_CALLER_SITE() (os.h),
// its own return address: the code that called it. It must stay a real
// call, never inlined, for inlined into its caller it would have no return
// address of its own, and the report would point into the caller's caller
// or out of the program altogether.
#define REPORTS_CALLER [[gnu::noinline]]

// Writes out the pending output, reports the failure and ends the process.
// `site` is the code address the failure is charged to. Its linkage is C's,
// so that its symbol is its name: the in-process build renames that symbol
// in each report form's object (cmake/in_process.cmake).
extern "C" [[noreturn]] void RunError(Failure failure, int ioCode, const void* site);

// The 8 upper-case hex digits both reports show: the site's offset from the
// start of the program's image ("00000000" when there is no site).
std::string FailureAddress(const void* site);

// The same digits into `hex`, without allocating: a report may be written
// from a fault handler, whose heap may be in any state.
void FailureAddressInto(const void* site, char (&hex)[8]);
