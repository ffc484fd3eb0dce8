// transcript_runner --bin DIR [--exe-suffix SUFFIX] [--emulator ARG]... CASE
//
// Runs one transcript case (see transcript.h) and exits 0 when the program
// wrote exactly the expected bytes and ended with the expected exit code;
// otherwise 1, with a report of every difference; 2 for a bad command line
// or case file.
#include <sys/stat.h>

#include <iostream>
#include <sstream>

#include "process.h"
#include "readable.h"
#include "transcript.h"

namespace {

struct Arguments {
    std::string bin;
    std::string exeSuffix;
    std::vector<std::string> emulator;
    std::string casePath;
};

int Usage(const std::string& problem)
{
    std::cerr << "transcript_runner: " << problem << "\n"
              << "usage: transcript_runner --bin DIR [--exe-suffix SUFFIX] "
                 "[--emulator ARG]... CASE-FILE\n";
    return 2;
}

bool ParseArguments(int argc, char** argv, Arguments& args, std::string& problem)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool valued = a == "--bin" || a == "--exe-suffix" || a == "--emulator";
        if (valued && i + 1 >= argc) {
            problem = a + " needs a value";
            return false;
        }
        if (a == "--bin") {
            args.bin = argv[++i];
        } else if (a == "--exe-suffix") {
            args.exeSuffix = argv[++i];
        } else if (a == "--emulator") {
            // Taken whole, so that an emulator's own options ("-L") pass through.
            args.emulator.push_back(argv[++i]);
        } else if (a.rfind("--", 0) == 0 || !args.casePath.empty()) {
            problem = "unexpected argument " + a;
            return false;
        } else {
            args.casePath = a;
        }
    }
    if (args.bin.empty())
        problem = "--bin is required";
    else if (args.casePath.empty())
        problem = "no case file";
    return problem.empty();
}

// Compares one stream; reports and returns false on a difference.
bool CheckStream(const std::string& stream, const std::string& key, const harness::ExpectedBytes& expected,
                 const std::string& actual)
{
    std::size_t at = harness::FirstDifference(expected, actual);
    if (at == std::string::npos)
        return true;
    std::cout << harness::DescribeDifference(stream, harness::Resolve(expected, actual), actual, at);
    for (std::size_t place : expected.addresses) {
        if (at >= place && at < place + 8)
            std::cout << "  (an address of 8 upper-case hex digits is expected at the caret)\n";
    }
    std::cout << "  the whole " << stream << " as case lines:\n" << (actual.empty() ? "    (nothing)\n" : "");
    std::istringstream lines(harness::AsCaseLines(key, actual));
    for (std::string line; std::getline(lines, line);)
        std::cout << "    " << line << '\n';
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    Arguments args;
    std::string problem;
    if (!ParseArguments(argc, argv, args, problem))
        return Usage(problem);

    std::string text;
    if (!harness::ReadWholeFile(args.casePath, text))
        return Usage("cannot read " + args.casePath);
    harness::TranscriptCase c;
    try {
        c = harness::ParseCase(text, args.exeSuffix);
    } catch (const harness::CaseError& e) {
        std::cerr << args.casePath << ": " << e.what() << '\n';
        return 2;
    }

    std::string exe = args.bin + "/" + c.program + args.exeSuffix;
    struct stat info {};
    if (::stat(exe.c_str(), &info) != 0) {
        std::cout << "FAIL " << args.casePath << ": no program " << exe << '\n';
        return 1;
    }
    std::vector<std::string> command = args.emulator;
    command.push_back(exe);

    harness::RunResult r;
    try {
        r = harness::RunProgram(command, c.input, c.options);
    } catch (const std::exception& e) {
        std::cout << "FAIL " << args.casePath << ": " << e.what() << '\n';
        return 1;
    }

    bool pass = true;
    if (r.timedOut || r.signaled || r.exitCode != c.exitCode) {
        std::cout << "exit: expected exit code " << c.exitCode << ", got " << harness::DescribeEnd(r) << '\n';
        pass = false;
    }
    if (c.compareOut)
        pass = CheckStream("stdout", "out", c.out, r.out) && pass;
    pass = CheckStream("stderr", "err", c.err, r.err) && pass;

    std::cout << (pass ? "PASS " : "FAIL ") << args.casePath << '\n';
    return pass ? 0 : 1;
}
