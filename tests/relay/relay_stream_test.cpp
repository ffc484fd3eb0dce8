// The relay's standard streams kept apart as the program's own are when it
// runs by itself, and lines of any length reaching the program whole.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "relay_terminal.h"

namespace {

using namespace relay_test;

// Runs branchcalc and small shell scripts under the relay and checks which stream, file or screen
// the text ends up on. RunProgram gives the piped runs, with input handed over at once and output
// and errors collected apart; Terminal gives the typed ones. The stream tests mostly feed "abc",
// which makes the program fail with a report on its standard error, and AtTheShell redirects one
// stream away from the rest. The long-line tests note the screen's length before Enter, so that
// later searches skip what the typing drew.
const std::string kReport = "Exception EInOutError in module branchcalc";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened copies nothing here, so the result is an empty string and the
    // caller's search fails.
    text << in.rdbuf();
    return text.str();
}

// A file of the test's own, removed at its end.
struct TemporaryPath {
    std::string path;
    TemporaryPath()
    {
        // mkstemp writes the chosen name over the X's, so this has to be a writable array.
        char name[] = "/tmp/relay_stream_XXXXXX";
        int fd = mkstemp(name);
        // Only the name is needed: the shell opens the file again for its redirection.
        if (fd >= 0)
            close(fd);
        path = name;
    }
    ~TemporaryPath() { unlink(path.c_str()); }
};

// `command` run by the shell on the test's terminal, so that it can send
// the relay's standard streams elsewhere.
std::vector<std::string> AtTheShell(const std::string& command)
{
    return {"/bin/sh", "-c", command};
}

TEST(RelayStreams, ThePipedProgramsStandardErrorReachesTheRelaysStandardError)
{
    const harness::RunResult p = harness::RunProgram(Relayed({kBranchcalc}), "abc\n");
    EXPECT_EQ(p.exitCode, 1) << harness::DescribeEnd(p);
    EXPECT_NE(p.err.find(kReport), std::string::npos) << p.err;
    EXPECT_NE(p.err.find("Invalid numeric input.\r\n"), std::string::npos) << p.err;
    EXPECT_EQ(p.out.find(kReport), std::string::npos) << p.out;
    EXPECT_NE(p.out.find(kPrompt), std::string::npos) << p.out;
}

TEST(RelayStreams, BothStreamsToOnePlaceComeInTheOrderWritten)
{
    // The exec puts the relay in the shell's place, so the exit code is the relay's own.
    const harness::RunResult p = harness::RunProgram(AtTheShell("exec " + kRelay + " " + kBranchcalc + " 2>&1"),
                                                     "abc\n");
    EXPECT_EQ(p.exitCode, 1) << harness::DescribeEnd(p);
    // The prompt goes to one stream and the report to the other, so finding them side by side
    // proves the order; piped input leaves no echo between them.
    EXPECT_NE(p.out.find(std::string(kPrompt) + kReport), std::string::npos) << p.out;
    EXPECT_EQ(p.err, "");
}

TEST(RelayStreams, WithTheOutputInAFileTheLineIsEditedOnTheTerminalAndTheFileGetsTheOutputAlone)
{
    // Declared before the terminal, so that it is destroyed after it and the file outlasts the
    // session.
    TemporaryPath out;
    Terminal t(AtTheShell("exec " + kRelay + " " + kBranchcalc + " > " + out.path));
    // The prompt goes to the file and cannot be awaited on the screen; true here means only that
    // the output has not ended.
    ASSERT_TRUE(t.ReadSome(std::chrono::milliseconds(300)));
    t.Type("12");
    t.Type("\x1b[D");  // Left
    // After Left the cursor stands between 1 and 2, so the line becomes 132, and the result
    // expected in the file is the one for 132.
    t.Type("3");
    ASSERT_TRUE(t.Shows("3")) << t.screen;
    t.Type("\r");
    ASSERT_TRUE(t.Shows("\r\n")) << t.screen;
    t.Type("n");
    ASSERT_TRUE(t.Shows("\r\nn")) << t.screen;
    t.Type("\r");
    // Waiting for the end also adds the last output to the screen and leaves the file complete for
    // the checks below.
    EXPECT_EQ(t.ExitCode(), 0) << t.screen;
    EXPECT_TRUE(t.Restored());
    EXPECT_EQ(t.screen.find(kPrompt), std::string::npos) << t.screen;
    const std::string file = ReadFile(out.path);
    EXPECT_NE(file.find(kBanner), std::string::npos) << file;
    // The answer follows the prompt at once: the echo of 132 went to the terminal, not to the
    // file.
    EXPECT_NE(file.find(std::string(kPrompt) + "Третья ветвь.\r\nY =  1.6E+0055\r\n\r\n" + kMore), std::string::npos)
        << file;
    EXPECT_EQ(file.find('\x1b'), std::string::npos) << file;
}

TEST(RelayStreams, WithTheErrorsInAFileTheTerminalShowsTheOutputAndTheFileGetsTheReport)
{
    TemporaryPath err;
    Terminal t(AtTheShell("exec " + kRelay + " " + kBranchcalc + " 2> " + err.path));
    ASSERT_TRUE(t.Shows(kPrompt)) << t.screen;
    t.Type("abc\r");
    EXPECT_EQ(t.ExitCode(), 1) << t.screen;
    EXPECT_TRUE(t.Restored());
    EXPECT_EQ(t.screen.find(kReport), std::string::npos) << t.screen;
    const std::string file = ReadFile(err.path);
    // Searching backwards from position 0 can match only there, so the report must open the file.
    EXPECT_EQ(file.rfind(kReport, 0), 0u) << file;
    EXPECT_NE(file.find("Invalid numeric input.\r\n"), std::string::npos) << file;
}

TEST(RelayStreams, OnOneTerminalTheReportFollowsThePromptAsWritten)
{
    Terminal t(Relayed({kBranchcalc}));
    ASSERT_TRUE(t.Shows(kPrompt)) << t.screen;
    t.Type("abc\r");
    EXPECT_EQ(t.ExitCode(), 1) << t.screen;
    // Unlike in the piped run, the echo of the typed line stands between prompt and report.
    EXPECT_NE(t.screen.find(std::string(kPrompt) + "abc\r\n" + kReport), std::string::npos) << t.screen;
}

// 100,000 blanks and then 3: the terminal's line discipline alone would
// keep the first 4095 bytes.
const std::string kLongLine = std::string(100000, ' ') + "3";

TEST(RelayLongLines, ATypedLineOfAnyLengthReachesTheProgramWhole)
{
    Terminal t(Relayed({kBranchcalc}));
    ASSERT_TRUE(t.Shows(kPrompt)) << t.screen;
    // Typed a piece at a time, the drawing taken in as it comes.
    for (std::size_t from = 0; from < kLongLine.size(); from += 1000) {
        // The line has 100,001 characters, so the last of the 101 pieces is the 3 alone.
        t.Type(kLongLine.substr(from, 1000));
        t.ReadSome(std::chrono::milliseconds(1));
    }
    const std::size_t typed = t.screen.size();
    t.Type("\r");
    ASSERT_TRUE(t.Shows("Первая ветвь.\r\nY = 20.3393603\r\n", typed)) << t.screen.substr(typed);
    ASSERT_TRUE(t.Shows(kMore, typed)) << t.screen.substr(typed);
    // The end of input still ends it.
    t.Type("\x1a\r");
    EXPECT_EQ(t.ExitCode(), 0) << t.screen.substr(typed);
}

TEST(RelayLongLines, APipedLineOfAnyLengthReachesTheProgramWhole)
{
    // The second line answers the question whether to go on, so the program ends with 0.
    const harness::RunResult p = harness::RunProgram(Relayed({kBranchcalc}), kLongLine + "\nn\n");
    EXPECT_EQ(p.exitCode, 0) << harness::DescribeEnd(p)
                             << p.out.substr(p.out.size() > 300 ? p.out.size() - 300 : 0);
    EXPECT_NE(p.out.find("Первая ветвь.\r\nY = 20.3393603\r\n"), std::string::npos);
}

TEST(RelayLongLines, CtrlDAtTheStartOfALineAfterALongOneStillEndsTheInput)
{
    Terminal t(Shell("echo ready; wc -c; echo done"));
    ASSERT_TRUE(t.Shows("ready")) << t.screen;
    for (std::size_t from = 0; from < 9000; from += 1000) {
        t.Type(std::string(1000, 'x'));
        t.ReadSome(std::chrono::milliseconds(1));
    }
    const std::size_t typed = t.screen.size();
    // Enter reaches wc as one byte after the 9000 x's, hence 9001; Ctrl-D then stands at the start
    // of a line and ends the input, which lets the shell go on to "done".
    t.Type("\r\x04");
    ASSERT_TRUE(t.Shows("9001", typed)) << t.screen.substr(typed);
    ASSERT_TRUE(t.Shows("done", typed)) << t.screen.substr(typed);
    EXPECT_EQ(t.ExitCode(), 0);
}

}  // namespace
