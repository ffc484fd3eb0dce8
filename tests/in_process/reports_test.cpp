// The two forms of the run-time error report, failure by failure, each
// taken from the program that links it and run in this process: the tables
// of class names, messages and codes, including the failures that program
// itself never meets (arraysort does no floating-point arithmetic).
#include <gtest/gtest.h>

#include <string>

#include "in_process.h"
#include "reports.h"

namespace {

Failure failing;

// A program whose whole run is one failure, reported in the form of
// `program`.
int RunFailing(const char* program, Failure failure, HostedFiles& files)
{
    failing = failure;
    const InProcessProgram fails = {"fails",
                                    [] {
                                        RunError(failing, 0, nullptr);
                                        return 0;
                                    },
                                    FindInProcessProgram(program)->report};
    return RunInProcess(fails, files);
}

TEST(ExceptionReport, NamesEachFailure)
{
    const struct {
        Failure failure;
        const char* className;
        const char* message;
    } rows[] = {
        {Failure::Overflow, "EOverflow", "Floating point overflow"},
        {Failure::InvalidOp, "EInvalidOp", "Invalid floating point operation"},
        {Failure::ZeroDivide, "EZeroDivide", "Floating point division by zero"},
        {Failure::OutOfMemory, "EOutOfMemory", "Out of memory"},
    };
    for (const auto& row : rows) {
        HostedFiles files;
        EXPECT_EQ(RunFailing("branchcalc", row.failure, files), 1) << row.className;
        EXPECT_TRUE(harness::IsExceptionReport(files.err, row.className, "fails", row.message)) << files.err;
        EXPECT_EQ(files.out, "");
    }
}

TEST(RuntimeErrorLine, GivesEachFailureItsCode)
{
    const struct {
        Failure failure;
        int code;
    } rows[] = {
        {Failure::RangeError, 201}, {Failure::OutOfMemory, 203}, {Failure::ZeroDivide, 200},
        {Failure::Overflow, 205},   {Failure::InvalidOp, 207},
    };
    for (const auto& row : rows) {
        HostedFiles files;
        EXPECT_EQ(RunFailing("arraysort", row.failure, files), row.code);
        EXPECT_TRUE(harness::IsRuntimeErrorLine(files.out, row.code)) << files.out;
        EXPECT_EQ(files.err, "");
    }
}

}  // namespace
