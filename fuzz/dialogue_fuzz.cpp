// Each program's whole dialogue on random standard input, run in this
// process over the hosted seam (RunInProcess). A run must end by itself,
// with exit code 0 or through its run-time error report, and with nothing
// else on standard error; a hang, a crash or a sanitizer finding is the
// fuzzer's own to catch.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "in_process.h"
#include "reports.h"
#include "tokens.h"

namespace {

// Past this much output the writes fail as into a pipe whose reader has
// gone, a pager that is quit: a dozen passes of a dialogue, or a thousand
// array values, reach it. Longer runs only repeat themselves, and the cap
// keeps them from taking most of the target's time.
constexpr std::size_t kOutputCap = 1 << 12;
constexpr int kBrokenPipe = EPIPE;

struct Run {
    std::string program;
    int exitCode = 0;
    HostedFiles files;
};

std::string_view input;
Run run;

[[noreturn]] void Fail(const char* what)
{
    const std::string& out = run.files.out;
    std::fprintf(stderr, "%s: %s on %zu bytes of input\n--- stderr:\n%s\n--- stdout (last 300 bytes):\n%s\n",
                 run.program.c_str(), what, input.size(), run.files.err.c_str(),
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

void Start()
{
    run.files.input = input;
    run.files.outputRoom = kOutputCap;
    run.files.outputFailure = kBrokenPipe;
    run.exitCode = RunInProcess(*FindInProcessProgram(run.program), run.files);
}

void CheckExceptionReportProgram(bool reads)
{
    const HostedFiles& r = run.files;
    if (run.exitCode == 0) {
        if (!r.err.empty())
            Fail("ended well, with something on standard error");
        return;
    }
    harness::ExceptionReport report;
    if (run.exitCode != 1 || !harness::ParseExceptionReport(r.err, report) || report.module != run.program)
        Fail("ended neither well nor through the exception report");
    const std::string message = report.className + ": " + report.message;
    // Only a bad number, a number beyond the double range and the reader
    // gone can end these programs on a readable input.
    if (message == "EInOutError: I/O error 32" && r.outputRefused)
        return;
    if (reads &&
        (message == "EInOutError: Invalid numeric input" || message == "EOverflow: Floating point overflow"))
        return;
    Fail(("ended through an unexpected report, " + message).c_str());
}

void CheckRuntimeErrorLineProgram()
{
    const HostedFiles& r = run.files;
    if (!r.err.empty())
        Fail("wrote on standard error");
    if (run.exitCode == 0)
        return;
    // A bad count, no count before the end of input, a count too large.
    const bool expected = run.exitCode == 106 || run.exitCode == 100 || run.exitCode == 201;
    if (r.outputRefused) {
        // The reader went away at a write of the dialogue, I/O error 32, or
        // only at the report's own, which keeps the code of its failure.
        if (run.exitCode != kBrokenPipe && !expected)
            Fail("a reader gone is not I/O error 32");
        return;
    }
    if (!harness::EndsWithRuntimeErrorLine(r.out, run.exitCode))
        Fail("failed without the runtime-error line of its exit code");
    if (!expected)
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
    // Large arrays are honest work, not faults: they only take long, and
    // the output's cap stops them early anyway.
    const bool arraysort = run.program == "arraysort";
    if (arraysort) {
        std::int64_t count = CountOf(input);
        if (count > (1 << 10) && count < (1 << 29))
            return 0;
    }

    Start();
    if (arraysort)
        CheckRuntimeErrorLineProgram();
    else
        CheckExceptionReportProgram(run.program == "branchcalc" || run.program == "pointzone");
    return 0;
}
