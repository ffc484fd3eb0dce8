// Failures that come from outside the programs, through the real devices: a
// full disk, a reader that has gone, a standard input that cannot be read,
// input lines of 100 MB, arrays beyond what may be had. A program either
// runs its dialogue to its normal end or ends through its run-time error
// report with the failure's exit code; it never dies by a signal.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cp866.h"
#include "process.h"
#include "reports.h"

namespace {

const std::string kBin = LABS_BIN_DIR;
constexpr bool kSanitized = LABS_SANITIZED != 0;

struct Program {
    std::string name;
    bool lineReport;              // the runtime-error line on standard output, the code as exit code
    std::string input;            // a whole dialogue that ends normally
    std::string beforeFirstRead;  // how the output ends when the first read fails
    bool nothingElseBefore;       // and it is the whole output: the program has no banner
};

void PrintTo(const Program& p, std::ostream* os)
{
    *os << p.name;
}

const Program kPrograms[] = {
    {"branchcalc", false, "3\nN\n", "Введите X = ", false},
    {"pointzone", false, "1\n1\n1\nN\n", "   Введите координату точки по оси X: ", false},
    {"tabulate", false, "\n", "x=10.0000000000      y=0.0007513148\r\n", false},
    {"arcangle", false, "\n", "Ответ: угол равен  1 (рад).\r\n", false},
    {"arraysort", true, "7\n\n", "Введите количество элементов\r\n", true},
};

std::string Path(const std::string& program)
{
    return kBin + "/" + program;
}

// The program run under a limit of about 200 MB of address space.
std::vector<std::string> UnderMemoryLimit(const std::string& program)
{
    return {"/bin/sh", "-c", "ulimit -v 200000 && exec \"$0\"", Path(program)};
}

// ASan reserves terabytes of shadow address space up front and cannot start
// under such a limit: the runs under it skip themselves in a sanitized build.
constexpr const char* kNoLimitUnderSanitizers = "ASan cannot start under ulimit -v";

std::string TempPath(const std::string& what)
{
    static int serial = 0;
    return ::testing::TempDir() + "injection_" + std::to_string(getpid()) + "_" + std::to_string(serial++) +
           "_" + what;
}

// Standard input from the file at `inputPath`, the rest as `options` has it.
harness::RunResult RunWithInputFile(const std::vector<std::string>& command, const std::string& inputPath,
                                    harness::RunOptions options = {})
{
    options.stdinSource = harness::StdinSource::File;
    options.stdinPath = inputPath;
    options.timeout = std::chrono::minutes(5);
    return harness::RunProgram(command, "", options);
}

// A full device is a transcript case of each program, which also runs
// under Wine; what follows needs pipes and descriptors set up by hand, and
// gives the system's own error numbers.

// The report of an I/O failure with `code`: the exception report with
// `message`, or arraysort's exit code and its line. When the first read
// fails, the output written so far is there whole, and nothing after it.
void ExpectIoReport(const Program& p, const harness::RunResult& r, int code, const std::string& message,
                    bool firstReadFails)
{
    std::string out = r.out;
    if (p.lineReport) {
        EXPECT_EQ(harness::DescribeEnd(r), "exit code " + std::to_string(code)) << r.err;
        EXPECT_EQ(r.err, "");
        if (firstReadFails) {
            EXPECT_TRUE(harness::EndsWithRuntimeErrorLine(out, code)) << out;
            out.resize(out.size() - std::min(out.size(), harness::kRuntimeErrorLineSize));
        }
    } else {
        EXPECT_EQ(harness::DescribeEnd(r), "exit code 1") << r.err;
        EXPECT_TRUE(harness::IsExceptionReport(r.err, "EInOutError", p.name, message)) << r.err;
    }
    if (firstReadFails && p.nothingElseBefore) {
        EXPECT_EQ(out, harness::Utf8ToCp866(p.beforeFirstRead));
    } else if (firstReadFails) {
        EXPECT_TRUE(out.ends_with(harness::Utf8ToCp866(p.beforeFirstRead))) << out;
    }
}

enum class Inject { PipeWithoutReader, ClosedOutput, ClosedInput, DirectoryInput };

struct Fault {
    const char* name;
    Inject inject;
    int code;
    const char* message;
};

void PrintTo(const Fault& f, std::ostream* os)
{
    *os << f.name;
}

const Fault kFaults[] = {
    {"StdoutIntoAPipeWithoutReader", Inject::PipeWithoutReader, EPIPE, "I/O error 32"},
    {"StdoutClosed", Inject::ClosedOutput, EBADF, "I/O error 9"},
    {"StdinClosed", Inject::ClosedInput, EBADF, "I/O error 9"},
    {"StdinADirectory", Inject::DirectoryInput, EISDIR, "I/O error 21"},
};

class EveryProgram : public ::testing::TestWithParam<std::tuple<Program, Fault>> {};

TEST_P(EveryProgram, EndsThroughTheReportOfTheFailure)
{
    const auto& [program, fault] = GetParam();
    harness::RunOptions options;
    harness::RunResult r;
    switch (fault.inject) {
    case Inject::PipeWithoutReader:
    case Inject::ClosedOutput: {
        const std::string input = TempPath("in");
        std::ofstream(input, std::ios::binary) << program.input;
        options.stdoutSink = fault.inject == Inject::ClosedOutput ? harness::StdoutSink::Closed
                                                                  : harness::StdoutSink::PipeWithoutReader;
        r = RunWithInputFile({Path(program.name)}, input, options);
        std::remove(input.c_str());
        break;
    }
    case Inject::ClosedInput:
        options.stdinSource = harness::StdinSource::Closed;
        r = harness::RunProgram({Path(program.name)}, "", options);
        break;
    case Inject::DirectoryInput:
        options.stdinSource = harness::StdinSource::File;
        options.stdinPath = ::testing::TempDir();
        r = harness::RunProgram({Path(program.name)}, "", options);
        break;
    }
    const bool firstReadFails = fault.inject == Inject::ClosedInput || fault.inject == Inject::DirectoryInput;
    ExpectIoReport(program, r, fault.code, fault.message, firstReadFails);
}

INSTANTIATE_TEST_SUITE_P(Faults, EveryProgram,
                         ::testing::Combine(::testing::ValuesIn(kPrograms), ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

// An input of `head`, then `fill` repeated to 100 MB, then `tail`.
struct HugeInput {
    const char* program;
    const char* name;
    const char* head;
    const char* fill;
    const char* tail;
    const char* expect;      // found exactly once in standard output
    bool held;               // the line is an answer, held whole; anything else is never held
    int lastLineValues = 0;  // arraysort: the values its second printing shows
};

void PrintTo(const HugeInput& h, std::ostream* os)
{
    *os << h.program << " " << h.name;
}

constexpr std::size_t kHugeSize = 100 << 20;

const HugeInput kHugeInputs[] = {
    // An answer of 100 MB of "y" is not "y": one pass only.
    {"branchcalc", "AnswerLineOfY", "3\n", "y", "\n3\nN\n", "Y = 20.3393603", true},
    {"branchcalc", "BlanksAndEmptyLinesBeforeTheNumber", "", " \t\r\n", "3\nN\n", "Y = 20.3393603", false},
    // Cut after 64 zeros, the rest of the line discarded.
    {"branchcalc", "TokenOfZeros", "", "0", "\nN\n", "Y = -0.5000000", false},
    {"pointzone", "AnswerLineOfY", "0\n0\n3\n", "y", "\n0\n0\n3\nN\n", "TRUE", true},
    {"pointzone", "BlanksAndEmptyLinesBeforeTheNumber", "0\n", "\t \n", "0\n3\nN\n", "TRUE", false},
    {"tabulate", "FinalLine", "", "x", "\n", "x=10.0000000000", false},
    {"arcangle", "FinalLine", "", "x", "\n", "l=10; r=5", false},
    {"arraysort", "BlanksAndEmptyLinesBeforeTheCount", "", " \r\n", "3\n\n", "Введите количество элементов",
     false, 3},
    {"arraysort", "FinalLine", "3\n", "x", "\n", "Введите количество элементов", false, 3},
};

std::string WriteHugeInput(const std::string& head, const std::string& fill, std::size_t size,
                           const std::string& tail)
{
    const std::string path = TempPath("huge");
    std::ofstream out(path, std::ios::binary);
    std::string block;
    while (block.size() < (1 << 20))
        block += fill;
    out << head;
    for (std::size_t written = 0; written < size; written += block.size())
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - written)));
    out << tail;
    return path;
}

class HugeLine : public ::testing::TestWithParam<HugeInput> {};

TEST_P(HugeLine, IsTakenWithMemoryBoundedByTheLine)
{
    const HugeInput& h = GetParam();
    const std::string input = WriteHugeInput(h.head, h.fill, kHugeSize, h.tail);
    const harness::RunResult r = RunWithInputFile({Path(h.program)}, input);
    std::remove(input.c_str());

    ASSERT_EQ(harness::DescribeEnd(r), "exit code 0") << r.err;
    EXPECT_EQ(r.err, "");
    const std::string& out = r.out;
    const std::string expect = harness::Utf8ToCp866(h.expect);
    const std::size_t first = out.find(expect);
    EXPECT_NE(first, std::string::npos) << out.substr(0, 2000);
    EXPECT_EQ(out.find(expect, first + 1), std::string::npos) << out.substr(0, 2000);
    if (h.lastLineValues > 0) {
        const std::string last = out.substr(out.rfind('\n') + 1);
        EXPECT_EQ(std::count(last.begin(), last.end(), ' '), h.lastLineValues) << last;
    }

    // An answer is held whole and grows by doubling; blanks and discarded
    // lines are never held. The sanitizers' quarantine keeps up to 256 MB
    // of freed blocks, and their shadow adds an eighth.
    std::size_t bound = (h.held ? 3 * kHugeSize : 0) + (50 << 20);
    if (kSanitized)
        bound += (256 << 20) + bound / 8;
    const long boundKb = static_cast<long>(bound / 1024);
    // The child's peak counts the pages it shared with this process until
    // its exec; this process never holds the input, so that stays small.
    RecordProperty("peak_rss_kb", std::to_string(r.peakRssKb));
    EXPECT_LE(r.peakRssKb, boundKb);
}

INSTANTIATE_TEST_SUITE_P(Inputs, HugeLine, ::testing::ValuesIn(kHugeInputs), [](const auto& info) {
    return std::string(info.param.program) + "_" + info.param.name;
});

// An answer line that outgrows the memory a `ulimit -v` leaves: the
// answer is held whole, so the program ends through its report.
class AnswerBeyondMemory : public ::testing::TestWithParam<Program> {};

TEST_P(AnswerBeyondMemory, EndsThroughTheOutOfMemoryReport)
{
    const Program& p = GetParam();
    if (kSanitized)
        GTEST_SKIP() << kNoLimitUnderSanitizers;
    // The first number or numbers of a pass, then the answer of 160 MB.
    const std::string head = p.input.substr(0, p.input.rfind('N'));
    const std::string input = WriteHugeInput(head, "y", 160 << 20, "\n");
    const harness::RunResult r = RunWithInputFile(UnderMemoryLimit(p.name), input);
    std::remove(input.c_str());

    EXPECT_EQ(harness::DescribeEnd(r), "exit code 1") << r.err;
    EXPECT_TRUE(harness::IsExceptionReport(r.err, "EOutOfMemory", p.name, "Out of memory")) << r.err;
}

// branchcalc and pointzone, the two that read answers.
INSTANTIATE_TEST_SUITE_P(Limited, AnswerBeyondMemory, ::testing::Values(kPrograms[0], kPrograms[1]),
                         [](const auto& info) { return info.param.name; });

// Under a limit of about 200 MB the array of the largest accepted count
// cannot be had, while the counts beyond it fail before any allocation.
// Without the limit these counts of 201 are transcript cases.
struct Allocation {
    const char* name;
    const char* count;
    int code;
};

void PrintTo(const Allocation& a, std::ostream* os)
{
    *os << a.count;
}

const Allocation kAllocations[] = {
    {"BeyondTheAddressSpaceLimit", "100000000", 203},
    {"LargestAccepted", "536870911", 203},
    {"TwoToThe29", "536870912", 201},
    {"LargestInteger", "2147483647", 201},
};

class ArraysortCount : public ::testing::TestWithParam<Allocation> {};

TEST_P(ArraysortCount, EndsThroughTheRuntimeErrorLineRightAfterThePrompt)
{
    const Allocation& a = GetParam();
    if (kSanitized)
        GTEST_SKIP() << kNoLimitUnderSanitizers;
    const harness::RunResult r = harness::RunProgram(UnderMemoryLimit("arraysort"), std::string(a.count) + "\n\n");

    EXPECT_EQ(harness::DescribeEnd(r), "exit code " + std::to_string(a.code)) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string prompt = harness::Utf8ToCp866("Введите количество элементов\r\n");
    ASSERT_EQ(r.out.size(), prompt.size() + harness::kRuntimeErrorLineSize) << r.out;
    EXPECT_EQ(r.out.substr(0, prompt.size()), prompt);
    EXPECT_TRUE(harness::EndsWithRuntimeErrorLine(r.out, a.code)) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Counts, ArraysortCount, ::testing::ValuesIn(kAllocations),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
