// crossbuild run --bin DIR [--exe-suffix SUFFIX] [--emulator WORD]... --out DIR [--jobs N]
//                [--own-system-errors]
// crossbuild compare DIR DIR...
// crossbuild count
//
// The check that every build writes the same bytes. `run` gives the fixed
// set of inputs (inputs.h) to the programs of one build and keeps what each
// run wrote, one file per run: its exit code, standard output and standard
// error. The only bytes that may differ between builds are put in a common
// form there: the module name and the address of the exception report, and
// the address of the runtime-error line. `compare` holds the kept runs of
// several builds against the first one's and tells every difference; it
// exits 1 if there is any. `count` tells how many runs and inputs the set has.
//
// A few runs end with the system's number for a failed write (a pipe that
// nobody reads): Linux's on Linux and under WASI, Windows' own on Windows.
// A build run with --own-system-errors leaves them out, and `compare` does
// not hold such a build to them.
//
// LABS_CROSSBUILD_SCALE=N (10, say) multiplies the drawn inputs for a full
// count by hand; every build must be run and compared with the same N.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "inputs.h"
#include "process.h"
#include "transcript.h"

namespace {

using crossbuild::Run;

int Scale()
{
    const char* scale = std::getenv("LABS_CROSSBUILD_SCALE");
    return scale != nullptr ? std::max(1, std::atoi(scale)) : 1;
}

int Usage()
{
    std::cerr << "usage: crossbuild run --bin DIR [--exe-suffix SUFFIX] [--emulator WORD]... --out DIR [--jobs N]\n"
                 "                      [--own-system-errors]\n"
                 "       crossbuild compare DIR DIR...\n"
                 "       crossbuild count\n";
    return 2;
}

bool IsAddress(const std::string& text, std::size_t at)
{
    if (at + 8 > text.size())
        return false;
    for (std::size_t i = at; i < at + 8; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])) && (text[i] < 'A' || text[i] > 'F'))
            return false;
    }
    return true;
}

// In each line that starts with `head`, the address after " at " becomes
// {ADDR}, and with `module` set, the module name before it {EXE}:
// "Exception EInOutError in module branchcalc.exe at 0001A2B3." and
// "Runtime error 106 at 0040C2F1".
void CommonAddresses(std::string& text, const std::string& head, bool module)
{
    const std::string kModule = " in module ";
    for (std::size_t line = text.find(head); line != std::string::npos; line = text.find(head, line + 1)) {
        if (line != 0 && text[line - 1] != '\n')
            continue;
        const std::size_t end = std::min(text.find('\n', line), text.size());
        std::size_t name = line;
        if (module) {
            name = text.find(kModule, line);
            if (name == std::string::npos || name > end)
                continue;
            name += kModule.size();
        }
        const std::size_t at = text.find(" at ", name);
        if (at == std::string::npos || at > end || !IsAddress(text, at + 4))
            continue;
        text.replace(at + 4, 8, "{ADDR}");
        if (module)
            text.replace(name, at - name, "{EXE}");
    }
}

std::string CommonForm(std::string text)
{
    CommonAddresses(text, "Exception ", true);
    CommonAddresses(text, "Runtime error ", false);
    return text;
}

// The values arraysort drew: every run of digits after its first printing's
// heading becomes "#", so that only their number and layout are compared.
std::string MaskValues(const std::string& out)
{
    std::size_t from = out.find("\r\n", out.find("\r\n") + 2);
    if (from == std::string::npos)
        return out;
    std::string masked = out.substr(0, from);
    for (std::size_t i = from; i < out.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(out[i])))
            masked += out[i];
        else if (!std::isdigit(static_cast<unsigned char>(out[i - 1])))
            masked += '#';
    }
    return masked;
}

std::string Record(const Run& run, const harness::RunResult& r)
{
    std::string out = run.randomValues ? MaskValues(r.out) : r.out;
    return "end: " + harness::DescribeEnd(r) + "\n--- standard output\n" + CommonForm(out) +
           "\n--- standard error\n" + CommonForm(r.err);
}

// The record of a run that a build with its own system error numbers leaves out.
const std::string kNotCompared = "not compared: the system's own error numbers\n";

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    return static_cast<bool>(file);
}

int RunAll(int argc, char** argv)
{
    std::string bin, suffix, out;
    std::vector<std::string> emulator;
    unsigned jobs = 8;
    bool ownSystemErrors = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--own-system-errors") {
            ownSystemErrors = true;
            continue;
        }
        if (i + 1 >= argc)
            return Usage();
        std::string value = argv[++i];
        if (a == "--bin")
            bin = value;
        else if (a == "--exe-suffix")
            suffix = value;
        else if (a == "--emulator")
            emulator.push_back(value);
        else if (a == "--out")
            out = value;
        else if (a == "--jobs")
            jobs = static_cast<unsigned>(std::max(1, std::stoi(value)));
        else
            return Usage();
    }
    if (bin.empty() || out.empty())
        return Usage();
    ::mkdir(out.c_str(), 0777);

    const std::vector<Run> runs = crossbuild::MakeRuns(Scale());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto started = std::chrono::steady_clock::now();
    auto work = [&] {
        for (std::size_t i; (i = next++) < runs.size();) {
            const Run& run = runs[i];
            const std::string record = out + "/" + run.name + ".txt";
            if (run.systemError && ownSystemErrors) {
                if (!WriteFile(record, kNotCompared))
                    failed = true;
                continue;
            }
            std::vector<std::string> command = emulator;
            command.push_back(bin + "/" + run.program + suffix);
            harness::RunOptions options;
            options.stdoutSink = run.sink;
            options.stdoutPath = run.sinkPath;
            options.timeout = std::chrono::seconds(120);
            harness::RunResult r;
            try {
                r = harness::RunProgram(command, run.input, options);
            } catch (const std::exception& e) {
                std::cerr << run.name << ": " << e.what() << '\n';
                failed = true;
                continue;
            }
            if (!WriteFile(record, Record(run, r)))
                failed = true;
        }
    };
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < jobs; ++j)
        workers.emplace_back(work);
    for (std::thread& t : workers)
        t.join();
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%zu runs of %s in %.1f s\n", runs.size(), bin.c_str(), seconds);
    return failed ? 1 : 0;
}

// Where two records first differ, with some bytes around it.
std::string Around(const std::string& text, std::size_t at)
{
    std::size_t from = at < 60 ? 0 : at - 60;
    std::string part = text.substr(from, 140);
    std::string shown;
    for (unsigned char c : part) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n\n      ";
        else if (c < 32 || c > 126) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        } else
            shown += static_cast<char>(c);
    }
    return shown;
}

int Compare(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    const std::vector<Run> runs = crossbuild::MakeRuns(Scale());
    std::size_t inputs = 0, differing = 0;
    for (const Run& run : runs)
        inputs += run.inputs;
    const std::string first = argv[2];
    for (int b = 3; b < argc; ++b) {
        const std::string other = argv[b];
        std::size_t runsDiffering = 0, inputsDiffering = 0;
        for (const Run& run : runs) {
            std::string expected, actual;
            bool haveExpected = harness::ReadWholeFile(first + "/" + run.name + ".txt", expected);
            bool haveActual = harness::ReadWholeFile(other + "/" + run.name + ".txt", actual);
            if (haveExpected && haveActual && (expected == actual || actual == kNotCompared))
                continue;
            ++runsDiffering;
            inputsDiffering += run.inputs;
            std::cout << "DIFFERS " << run.name << " (" << run.program << "): " << other << " against " << first
                      << '\n';
            if (!haveExpected || !haveActual) {
                std::cout << "  missing in " << (haveExpected ? other : first) << '\n';
                continue;
            }
            std::size_t at = static_cast<std::size_t>(
                std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first -
                expected.begin());
            std::cout << "  at byte " << at << "\n  " << first << ":\n      " << Around(expected, at) << "\n  "
                      << other << ":\n      " << Around(actual, at) << '\n';
        }
        std::cout << other << ": " << runs.size() - runsDiffering << " of " << runs.size() << " runs the same, "
                  << inputs - inputsDiffering << " of " << inputs << " inputs\n";
        differing += runsDiffering;
    }
    std::cout << (argc - 2) << " builds, " << runs.size() << " runs, " << inputs << " inputs: " << differing
              << " differences\n";
    return differing == 0 ? 0 : 1;
}

int Count()
{
    const std::vector<Run> runs = crossbuild::MakeRuns(Scale());
    std::size_t inputs = 0, bytes = 0;
    for (const Run& run : runs) {
        inputs += run.inputs;
        bytes += run.input.size();
    }
    std::printf("%zu runs, %zu inputs, %zu bytes of input\n", runs.size(), inputs, bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "run")
        return RunAll(argc, argv);
    if (mode == "compare")
        return Compare(argc, argv);
    if (mode == "count")
        return Count();
    return Usage();
}
