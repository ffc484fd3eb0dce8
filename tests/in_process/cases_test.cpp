// The transcript cases of tests/cases, each run in this process: the same
// bytes in, the same bytes, exit code and standard error expected as of the
// program's own process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "in_process.h"
#include "readable.h"
#include "transcript.h"

namespace {

namespace fs = std::filesystem;

// One case of a file of tests/cases.
struct CaseParam {
    std::string file;
    std::string name;
};

void PrintTo(const CaseParam& p, std::ostream* os)
{
    *os << p.file << " " << p.name;
}

// Every case of every file; a file that cannot be read stands as one case
// without a name, which fails.
std::vector<CaseParam> Cases()
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(LABS_CASES_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".cases")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    std::vector<CaseParam> cases;
    for (const std::string& file : files) {
        std::string text;
        try {
            if (harness::ReadWholeFile(file, text)) {
                for (const harness::NamedCase& c : harness::ParseCases(text, "", ""))
                    cases.push_back({file, c.name});
                continue;
            }
        } catch (const harness::CaseError&) {
        }
        cases.push_back({file, ""});
    }
    return cases;
}

// What the in-memory handles cannot be, and so why a case is left to the
// process-level run alone; empty for a case that runs here.
std::string WhyNotHere(const harness::TranscriptCase& c)
{
    if (c.options.fileSizeLimit != 0)
        return "the file-size limit is the system's, on a file of the run's own";
    if (c.options.stdoutSink != harness::StdoutSink::Captured)
        return "standard output is a device or a file";
    if (c.options.stdinSource == harness::StdinSource::Closed)
        return "standard input is a closed descriptor";
    return "";
}

void ExpectStream(const char* stream, const harness::ExpectedBytes& expected, const std::string& actual)
{
    const std::size_t at = harness::FirstDifference(expected, actual);
    if (at != std::string::npos)
        ADD_FAILURE() << harness::DescribeDifference(stream, harness::Resolve(expected, actual), actual, at);
}

class InProcess : public testing::TestWithParam<CaseParam> {};

TEST_P(InProcess, WritesTheCaseBytes)
{
    std::string text;
    ASSERT_TRUE(harness::ReadWholeFile(GetParam().file, text)) << GetParam().file;
    const std::vector<harness::NamedCase> cases = harness::ParseCases(text, "", "");
    auto named = std::find_if(cases.begin(), cases.end(),
                              [](const harness::NamedCase& c) { return c.name == GetParam().name; });
    ASSERT_NE(named, cases.end()) << GetParam().file << " " << GetParam().name;
    const harness::TranscriptCase& c = named->transcript;
    if (std::string why = WhyNotHere(c); !why.empty())
        GTEST_SKIP() << why;
    const InProcessProgram* program = FindInProcessProgram(c.program);
    ASSERT_NE(program, nullptr) << c.program;

    // A file as standard input is read as the bytes it holds.
    std::string input = c.input;
    if (c.options.stdinSource == harness::StdinSource::File) {
        ASSERT_TRUE(harness::ReadWholeFile(c.options.stdinPath, input)) << c.options.stdinPath;
    }
    HostedFiles files;
    files.input = input;
    const int exitCode = RunInProcess(*program, files);

    EXPECT_EQ(exitCode, c.exitCode);
    ExpectStream("stdout", c.out, files.out);
    ExpectStream("stderr", c.err, files.err);
}

// program_case, from the case <case> of tests/cases/<program>.cases.
std::string CaseName(const testing::TestParamInfo<CaseParam>& info)
{
    std::string name = fs::path(info.param.file).stem().string() + "_" + info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, InProcess, testing::ValuesIn(Cases()), CaseName);

}  // namespace
