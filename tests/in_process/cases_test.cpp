// The transcript cases of tests/cases, each run in this process: the same
// bytes in, the same bytes, exit code and standard error expected as of the
// program's own process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "in_process.h"
#include "readable.h"
#include "transcript.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> CaseFiles()
{
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(LABS_CASES_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".case")
            paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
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

class InProcess : public testing::TestWithParam<std::string> {};

TEST_P(InProcess, WritesTheCaseBytes)
{
    std::string text;
    ASSERT_TRUE(harness::ReadWholeFile(GetParam(), text)) << GetParam();
    const harness::TranscriptCase c = harness::ParseCase(text, "");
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

// program_case, from tests/cases/<program>/<case>.case.
std::string CaseName(const testing::TestParamInfo<std::string>& info)
{
    const fs::path path(info.param);
    std::string name = path.parent_path().filename().string() + "_" + path.stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, InProcess, testing::ValuesIn(CaseFiles()), CaseName);

}  // namespace
