// The relay started as a user would start it: on a terminal of the test's
// own, or between pipes.
#include <gtest/gtest.h>

#include "relay_terminal.h"

namespace {

using namespace relay_test;

TEST(RelayOnTerminal, ShowsTheBranchcalcDialogueInUtf8)
{
    Terminal t(Relayed({kBranchcalc}));
    ASSERT_TRUE(t.Shows(kBanner)) << t.screen;
    ASSERT_TRUE(t.Shows(kPrompt)) << t.screen;
    t.Type("3\r");
    ASSERT_TRUE(t.Shows("Первая ветвь.")) << t.screen;
    ASSERT_TRUE(t.Shows("Y = 20.3393603")) << t.screen;
    ASSERT_TRUE(t.Shows(kMore)) << t.screen;
    t.Type("N\r");
    EXPECT_EQ(t.ExitCode(), 0) << t.screen;
    // The program's terminal echoes what is typed, as a console does, and
    // every line ends in CR LF.
    const std::string pass = std::string(kPrompt) + "3\r\nПервая ветвь.\r\nY = 20.3393603\r\n\r\n" + kMore + "N\r\n";
    EXPECT_NE(t.screen.find(pass), std::string::npos) << t.screen;
    EXPECT_EQ(t.screen.find("\r\r"), std::string::npos) << t.screen;
    EXPECT_TRUE(t.Restored());
}

TEST(RelayOnTerminal, EndsWithTheExitCodeOfAFailingProgram)
{
    Terminal t(Relayed({kBranchcalc}));
    ASSERT_TRUE(t.Shows(kPrompt)) << t.screen;
    t.Type("abc\r");
    EXPECT_EQ(t.ExitCode(), 1) << t.screen;
    EXPECT_TRUE(t.Restored());
}

TEST(RelayOnTerminal, EndsWithTheProgramsExitCodeOrItsSignalAndRestoresTheTerminal)
{
    struct Case {
        std::vector<std::string> args;
        std::string end;
    };
    const Case cases[] = {
        {Shell("exit 0"), "exit 0"},
        {Shell("exit 7"), "exit 7"},
        {Shell("kill -TERM $$"), BySignal(SIGTERM)},
        {Shell("kill -KILL $$"), BySignal(SIGKILL)},
        {Relayed({kBin + "/no-such-program"}), "exit 127"},
    };
    for (const Case& c : cases) {
        Terminal t(c.args);
        EXPECT_EQ(t.Ended(), c.end) << c.args.back() << "\n" << t.screen;
        EXPECT_TRUE(t.Restored()) << c.args.back();
    }
}

TEST(RelayOnTerminal, EndsWithTheProgramWhileAChildOfItsKeepsTheTerminalOpen)
{
    // The child outlives the test's patience unless it is ended here.
    Terminal t(Shell("sh -c 'trap \"\" HUP; echo \"child $$.\"; exec sleep 100' & read line; exit 3"));
    ASSERT_TRUE(t.Shows("child ") && t.Shows(".")) << t.screen;
    pid_t child = std::atoi(t.screen.c_str() + t.screen.find("child ") + 6);
    t.Type("\r");
    EXPECT_EQ(t.ExitCode(), 3) << t.screen;
    EXPECT_TRUE(t.Restored());
    if (child > 0)
        kill(child, SIGKILL);
}

TEST(RelayOnTerminal, PassesAnEndSignalOnToTheProgramAndRestoresTheTerminal)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        Terminal t(Relayed({kBranchcalc}));
        ASSERT_TRUE(t.Shows(kPrompt)) << t.screen;
        kill(t.relay, signal);
        EXPECT_EQ(t.Ended(), BySignal(signal)) << strsignal(signal);
        EXPECT_TRUE(t.Restored()) << strsignal(signal);
    }
}

TEST(RelayOnTerminal, CtrlCAndCtrlZActOnTheProgramAsInAConsole)
{
    Terminal interrupted(Relayed({kBranchcalc}));
    ASSERT_TRUE(interrupted.Shows(kPrompt)) << interrupted.screen;
    interrupted.Type("\x03");
    EXPECT_EQ(interrupted.Ended(), BySignal(SIGINT));

    // Ctrl-Z is the end of input: X is then 0 and the empty answer ends the loop.
    Terminal ended(Relayed({kBranchcalc}));
    ASSERT_TRUE(ended.Shows(kPrompt)) << ended.screen;
    ended.Type("\x1a\r");
    ASSERT_TRUE(ended.Shows("Y = -0.5000000")) << ended.screen;
    EXPECT_EQ(ended.ExitCode(), 0) << ended.screen;
}

TEST(RelayOnTerminal, DeliversTypedRussianInCodePage866)
{
    Terminal t(Shell("echo ready; IFS= read -r line; printf %s \"$line\" | od -An -tx1"));
    ASSERT_TRUE(t.Shows("ready")) << t.screen;
    // A letter cut in two between writes, and one the code page lacks.
    t.Type("Пр\xD0");
    t.Type("\xB8вет€\r");
    ASSERT_TRUE(t.Shows("8f e0 a8 a2 a5 e2 3f")) << t.screen;
    EXPECT_EQ(t.ExitCode(), 0);
    EXPECT_NE(t.screen.find("Привет?"), std::string::npos) << t.screen;
}

TEST(RelayOnTerminal, PassesTheWindowSizeAtStartAndOnChange)
{
    Terminal t(Shell("stty size; read line; stty size"), 33, 101);
    ASSERT_TRUE(t.Shows("33 101")) << t.screen;
    t.Resize(40, 120);
    t.Type("\r");
    ASSERT_TRUE(t.Shows("40 120")) << t.screen;
    EXPECT_EQ(t.ExitCode(), 0);
}

// A program's control bytes are shown as a console window shows them, as
// the pictures of its font, so that none can drive the user's terminal.
TEST(RelayOnTerminal, ShowsAProgramsControlBytesAsPicturesAndWritesNoEscape)
{
    Terminal t(Relayed({"/usr/bin/printf", "A\\033[31mB\\001C\\a\\tD\\n"}));
    EXPECT_EQ(t.ExitCode(), 0) << t.screen;
    EXPECT_EQ(t.screen, "A←[31mB☺C\a\tD\r\n");
    EXPECT_EQ(t.screen.find('\x1b'), std::string::npos) << t.screen;

    const harness::RunResult piped = harness::RunProgram(Relayed({"/usr/bin/printf", "A\\033[31mB"}), "");
    EXPECT_EQ(piped.exitCode, 0) << harness::DescribeEnd(piped);
    EXPECT_EQ(piped.out, "A←[31mB");
}

// The relay between pipes, as in `cp866tty branchcalc < answers > log`.
TEST(RelayBetweenPipes, RelaysTheDialogueAndPassesTheEndOfInput)
{
    struct Case {
        std::string input;
        std::string shown;
        int code;
    };
    const Case cases[] = {
        // Piped input is not echoed; the answer follows the prompt directly.
        {"3\nN\n", std::string(kPrompt) + "Первая ветвь.\r\nY = 20.3393603\r\n", 0},
        {"3\r\nN\r\n", "Y = 20.3393603\r\n", 0},
        {"3\n", "Y = 20.3393603\r\n", 0},  // the input ends at the continuation prompt
        {"3", "Y = 20.3393603\r\n", 0},    // ... and in the middle of a line
        {"", "Y = -0.5000000\r\n", 0},     // ... at once
        {"3\nY\n9\n", "X не входит в область определения функции.\r\n" + std::string(kMore), 0},
        {"abc\n", kPrompt, 1},
    };
    for (const Case& c : cases) {
        const harness::RunResult p = harness::RunProgram(Relayed({kBranchcalc}), c.input);
        EXPECT_NE(p.out.find(c.shown), std::string::npos) << c.input << "\n" << p.out;
        EXPECT_NE(p.out.find(kBanner), std::string::npos) << c.input;
        EXPECT_EQ(p.exitCode, c.code) << c.input << "\n" << harness::DescribeEnd(p) << "\n" << p.out;
    }
}

TEST(RelayBetweenPipes, RefusesToStartWithoutAProgram)
{
    const harness::RunResult p = harness::RunProgram({kRelay}, "");
    EXPECT_EQ(p.exitCode, 2) << harness::DescribeEnd(p);
}

}  // namespace
