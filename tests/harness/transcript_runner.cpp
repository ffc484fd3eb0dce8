// transcript_runner --bin DIR [--exe-suffix SUFFIX] [--emulator ARG]... [--case NAME] FILE
// transcript_runner --list FILE
//
// Runs the case NAME of a case file (see transcript.h), or every case of it,
// and exits 0 when the program wrote exactly the expected bytes and ended
// with the expected exit code each time; otherwise 1, with a report of every
// difference; 2 for a bad command line or case file. --list writes the
// names of the file's cases, one a line, and runs nothing.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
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
    std::string caseName;  // empty for every case
    bool list = false;
    std::string casePath;
};

int Usage(const std::string& problem)
{
    std::cerr << "transcript_runner: " << problem << "\n"
              << "usage: transcript_runner --bin DIR [--exe-suffix SUFFIX] "
                 "[--emulator ARG]... [--case NAME] CASE-FILE\n"
                 "       transcript_runner --list CASE-FILE\n";
    return 2;
}

bool ParseArguments(int argc, char** argv, Arguments& args, std::string& problem)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool valued = a == "--bin" || a == "--exe-suffix" || a == "--emulator" || a == "--case";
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
        } else if (a == "--case") {
            args.caseName = argv[++i];
        } else if (a == "--list") {
            args.list = true;
        } else if (a.rfind("--", 0) == 0 || !args.casePath.empty()) {
            problem = "unexpected argument " + a;
            return false;
        } else {
            args.casePath = a;
        }
    }
    if (args.bin.empty() && !args.list)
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

// Runs one case; reports and returns false on any difference.
bool RunCase(const Arguments& args, const harness::NamedCase& named)
{
    const harness::TranscriptCase& c = named.transcript;
    const std::string title = args.casePath + (named.name.empty() ? "" : " " + named.name);
    std::string exe = args.bin + "/" + c.program + args.exeSuffix;
    struct stat info {};
    if (::stat(exe.c_str(), &info) != 0) {
        std::cout << "FAIL " << title << ": no program " << exe << '\n';
        return false;
    }
    std::vector<std::string> command = args.emulator;
    command.push_back(exe);

    harness::RunResult r;
    try {
        r = harness::RunProgram(command, c.input, c.options);
    } catch (const std::exception& e) {
        std::cout << "FAIL " << title << ": " << e.what() << '\n';
        return false;
    }

    bool pass = true;
    if (r.timedOut || r.signaled || r.exitCode != c.exitCode) {
        std::cout << "exit: expected exit code " << c.exitCode << ", got " << harness::DescribeEnd(r) << '\n';
        pass = false;
    }
    if (c.compareOut)
        pass = CheckStream("stdout", "out", c.out, r.out) && pass;
    pass = CheckStream("stderr", "err", c.err, r.err) && pass;

    std::cout << (pass ? "PASS " : "FAIL ") << title << '\n';
    return pass;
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
    std::vector<harness::NamedCase> cases;
    try {
        cases = harness::ParseCases(text, args.exeSuffix, std::filesystem::path(args.casePath).stem().string());
    } catch (const harness::CaseError& e) {
        std::cerr << args.casePath << ": " << e.what() << '\n';
        return 2;
    }
    if (args.list) {
        for (const harness::NamedCase& c : cases)
            std::cout << c.name << '\n';
        return 0;
    }
    if (!args.caseName.empty()) {
        auto named = std::find_if(cases.begin(), cases.end(),
                                  [&](const harness::NamedCase& c) { return c.name == args.caseName; });
        if (named == cases.end())
            return Usage("no case " + args.caseName + " in " + args.casePath);
        cases = {*named};
    }
    bool pass = true;
    for (const harness::NamedCase& c : cases)
        pass = RunCase(args, c) && pass;
    return pass ? 0 : 1;
}
