// Each program's whole dialogue on random standard input. The programs end
// through _Exit, so they run as child processes: the sanitized copies built
// beside this target. A run must end by itself, with exit code 0 or through
// its run-time error report, and with nothing else on standard error.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "process.h"
#include "reports.h"
#include "tokens.h"

namespace {

constexpr auto kTimeout = std::chrono::seconds(4);
// Past this much output the reader goes away, as a pager that is quit.
constexpr std::size_t kOutputCap = 1 << 20;
constexpr int kBrokenPipe = EPIPE;

// Sanitizer findings get exit codes of their own: 1 is a program's report.
const std::vector<std::string> kSanitizerOptions = {
    "ASAN_OPTIONS=exitcode=86:detect_leaks=1",
    "UBSAN_OPTIONS=exitcode=87:halt_on_error=1:print_stacktrace=1",
};

struct Run {
    std::string program;
    harness::RunResult result;
};

std::string_view input;
Run run;

[[noreturn]] void Fail(const char* what)
{
    const std::string& out = run.result.out;
    std::fprintf(stderr, "%s: %s on %zu bytes of input\n--- stderr:\n%s\n--- stdout (last 300 bytes):\n%s\n",
                 run.program.c_str(), what, input.size(), run.result.err.c_str(),
                 out.substr(out.size() - std::min<std::size_t>(out.size(), 300)).c_str());
    std::abort();
}

// The first count of 1 or more that arraysort would accept, or 0.
std::int64_t CountOf(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::size_t i = 0;
    for (;;) {
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) <= ' ')
            ++i;
        if (i == bytes.size())
            return 0;
        std::size_t start = i;
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) > ' ' && i - start < kIntegerTokenMax)
            ++i;
        IntegerToken count = ConvertInteger(bytes.substr(start, i - start));
        if (!count.valid)
            return 0;
        if (count.value > 0)
            return count.value;
        i = bytes.find('\n', i);
        if (i == std::string_view::npos)
            return 0;
        ++i;
    }
}

void Start(const std::string& path)
{
    harness::RunOptions options;
    options.stdoutCap = kOutputCap;
    options.environment = kSanitizerOptions;
    options.timeout = kTimeout;
    run.result = harness::RunProgram({path}, std::string(input), options);
}

void CheckExceptionReportProgram(bool reads)
{
    const harness::RunResult& r = run.result;
    if (r.exitCode == 0) {
        if (!r.err.empty())
            Fail("ended well, with something on standard error");
        return;
    }
    harness::ExceptionReport report;
    if (r.exitCode != 1 || !harness::ParseExceptionReport(r.err, report) || report.module != run.program)
        Fail("ended neither well nor through the exception report");
    const std::string message = report.className + ": " + report.message;
    // Only a bad number, a number beyond the double range and the reader
    // gone can end these programs on a readable input.
    if (message == "EInOutError: I/O error 32" && r.stdoutCapped)
        return;
    if (reads &&
        (message == "EInOutError: Invalid numeric input" || message == "EOverflow: Floating point overflow"))
        return;
    Fail(("ended through an unexpected report, " + message).c_str());
}

void CheckRuntimeErrorLineProgram()
{
    const harness::RunResult& r = run.result;
    if (!r.err.empty())
        Fail("wrote on standard error");
    if (r.exitCode == 0)
        return;
    if (r.stdoutCapped) {
        if (r.exitCode != kBrokenPipe)
            Fail("a reader gone is not I/O error 32");
        return;
    }
    if (!harness::EndsWithRuntimeErrorLine(r.out, r.exitCode))
        Fail("failed without the runtime-error line of its exit code");
    // A bad count, no count before the end of input, a count too large.
    if (r.exitCode != 106 && r.exitCode != 100 && r.exitCode != 201)
        Fail("ended through an unexpected runtime-error code");
}

}  // namespace

// The first byte picks the program (b, p, t, c for arcangle, a; any other
// byte by its value), the rest is its standard input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char* const programs[] = {"branchcalc", "pointzone", "tabulate", "arcangle", "arraysort"};
    if (size == 0)
        return 0;
    const std::size_t letter = std::string_view("bptca").find(static_cast<char>(data[0]));
    run = Run();
    run.program = programs[letter != std::string_view::npos ? letter : data[0] % 5];
    input = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Large arrays are honest work, not faults; they take seconds.
    const bool arraysort = run.program == "arraysort";
    if (arraysort) {
        std::int64_t count = CountOf(input);
        if (count > (1 << 18) && count < (1 << 29))
            return 0;
    }

    Start(LABS_FUZZ_BIN "/" + run.program);
    if (run.result.timedOut)
        Fail("did not end");
    if (run.result.signaled)
        Fail(harness::DescribeEnd(run.result).c_str());
    if (run.result.exitCode == 86 || run.result.exitCode == 87)
        Fail("sanitizer finding");
    if (arraysort)
        CheckRuntimeErrorLineProgram();
    else
        CheckExceptionReportProgram(run.program == "branchcalc" || run.program == "pointzone");
    return 0;
}
