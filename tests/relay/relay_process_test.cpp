// The relay as a Unix process: its standard streams closed or failing, a
// signal while its output does not drain, its end as the program's, and a
// stop and continue from the shell.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <thread>

#include "harness/shell_signals.h"
#include "relay_terminal.h"

namespace {

using namespace relay_test;
using Clock = std::chrono::steady_clock;

constexpr auto kGrace = std::chrono::seconds(2);
// A tenth of the grace: well before the program could have been killed.
constexpr auto kSoon = std::chrono::milliseconds(200);

TEST(RelayStreams, AClosedOrFailingStandardInputEndsTheRelayAtOnceAndSaysSo)
{
    struct Case {
        harness::StdinSource source;
        std::string path;
        std::string said;
    };
    const Case cases[] = {
        {harness::StdinSource::Closed, "", "cp866tty: standard input: Bad file descriptor\n"},
        {harness::StdinSource::File, "/", "cp866tty: read error: Is a directory\n"},
    };
    for (const Case& c : cases) {
        harness::RunOptions options;
        options.stdinSource = c.source;
        options.stdinPath = c.path;
        options.timeout = std::chrono::seconds(10);
        const harness::RunResult p = harness::RunProgram(Relayed({kBranchcalc}), "", options);
        EXPECT_EQ(Ending(p), "exit 125") << c.said;
        EXPECT_EQ(p.err, c.said);
    }
}

TEST(RelayStreams, AClosedStandardDescriptorKeepsItsNumberFromTheRelaysOwn)
{
    // Standard output closed: its writes fail, where they went to a pipe of
    // the relay's own that took its number.
    harness::RunOptions closedOutput;
    closedOutput.stdoutSink = harness::StdoutSink::Closed;
    const harness::RunResult out = harness::RunProgram(Relayed({kBranchcalc}), "3\nn\n", closedOutput);
    EXPECT_EQ(Ending(out), "exit 125");
    EXPECT_EQ(out.err, "cp866tty: write error: Bad file descriptor\n");

    // Standard error closed: the number holds /dev/null, never a pipe.
    const harness::RunResult err =
        harness::RunProgram({"/bin/sh", "-c", "exec \"$0\" /bin/sh -c 'readlink /proc/$PPID/fd/2' 2>&-", kRelay},
                            "");
    EXPECT_EQ(Ending(err), "exit 0");
    EXPECT_EQ(err.out, "/dev/null\r\n");
}

// The relay with its standard input at its end and its standard output a
// pipe, or a socket, that the test holds and never reads; `shared` is the
// test's copy of the relay's standard output, when it keeps one.
struct UnreadRelay {
    pid_t pid = -1;
    int unread = -1;
    int shared = -1;

    explicit UnreadRelay(const std::vector<std::string>& argv, bool socket = false)
    {
        int ends[2];
        if ((socket ? socketpair(AF_UNIX, SOCK_STREAM, 0, ends) : pipe(ends)) != 0)
            return;
        unread = ends[0];
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        harness::GiveShellSignals(attr);
        if (posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ) != 0)
            pid = -1;
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
        if (socket)
            shared = ends[1];
        else
            close(ends[1]);
    }

    ~UnreadRelay()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(unread);
        if (shared >= 0)
            close(shared);
    }

    // How it ended, or "still running" once `patience` has passed.
    std::string Ended(std::chrono::milliseconds patience)
    {
        const auto until = Clock::now() + patience;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) != pid) {
            if (Clock::now() > until)
                return "still running";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pid = -1;
        harness::RunResult end;
        end.signaled = WIFSIGNALED(status);
        end.signal = end.signaled ? WTERMSIG(status) : 0;
        end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return Ending(end);
    }
};

TEST(RelayEnd, ASignalEndsTheRelayWhateverItsOutputDoes)
{
    struct Case {
        std::string script;
        std::vector<int> signals;
        std::string end;
    };
    const std::string ignores = "trap '' TERM INT HUP; exec yes";
    const Case cases[] = {
        {"exec yes", {SIGTERM}, BySignal(SIGTERM)},
        {"exec yes", {SIGINT}, BySignal(SIGINT)},
        {"exec yes", {SIGHUP}, BySignal(SIGHUP)},
        // Killed once the grace has passed, or at the second signal.
        {ignores, {SIGTERM}, BySignal(SIGKILL)},
        {ignores, {SIGTERM, SIGTERM}, BySignal(SIGKILL)},
    };
    for (const Case& c : cases) {
        UnreadRelay relay(Shell(c.script));
        ASSERT_GT(relay.pid, 0);
        // Time for the pipe and the relay's own store to fill.
        std::this_thread::sleep_for(kSoon);
        const auto first = Clock::now();
        for (int signal : c.signals) {
            kill(relay.pid, signal);
            // A second signal sent while the first waits would be one.
            std::this_thread::sleep_for(kSoon);
        }
        // Patience enough for a loaded machine, short of the test's.
        EXPECT_EQ(relay.Ended(std::chrono::seconds(10)), c.end) << c.script << " " << c.signals.size();
        if (c.signals.size() > 1) {
            EXPECT_LT(Clock::now() - first, kGrace) << c.script;
        }
    }
}

TEST(RelayEnd, ASignalEndsTheRelayWhateverItsStandardErrorApartDoes)
{
    // The program's standard error goes to the relay's, a pipe never read,
    // its standard output elsewhere.
    UnreadRelay relay({"/bin/sh", "-c", "exec \"$0\" /bin/sh -c 'exec yes >&2' 2>&1 >/dev/null", kRelay});
    ASSERT_GT(relay.pid, 0);
    std::this_thread::sleep_for(kSoon);
    kill(relay.pid, SIGTERM);
    EXPECT_EQ(relay.Ended(std::chrono::seconds(10)), BySignal(SIGTERM));
}

TEST(RelayEnd, ASocketThatIsNotReadGetsItsFlagsBackAtTheEnd)
{
    // A socket cannot be opened again as a description of the relay's own:
    // the one it shares is made non-blocking while the relay runs.
    UnreadRelay relay(Shell("exec yes"), true);
    ASSERT_GT(relay.pid, 0);
    std::this_thread::sleep_for(kSoon);
    EXPECT_NE(fcntl(relay.shared, F_GETFL) & O_NONBLOCK, 0);
    kill(relay.pid, SIGTERM);
    EXPECT_EQ(relay.Ended(std::chrono::seconds(10)), BySignal(SIGTERM));
    EXPECT_EQ(fcntl(relay.shared, F_GETFL) & O_NONBLOCK, 0);
}

// A failed write of the relay's own output, as one case of the runs below.
struct FailedWrite {
    std::vector<std::string> args;
    harness::StdoutSink sink;
    std::uint64_t fileSizeLimit;
    std::string said;
};

void ExpectSaidAndEnded(const FailedWrite& c)
{
    harness::RunOptions options;
    options.stdoutSink = c.sink;
    options.stdoutPath = "/dev/full";
    options.fileSizeLimit = c.fileSizeLimit;
    options.timeout = std::chrono::seconds(10);
    const harness::RunResult p = harness::RunProgram(c.args, "3\nn\n", options);
    EXPECT_EQ(Ending(p), "exit 125") << c.args.back();
    EXPECT_EQ(p.err, c.said) << c.args.back();
}

const std::string kWritesForEver = "while :; do echo 0123456789abcdef; sleep 0.01; done";

TEST(RelayEnd, AFailedWriteOfItsOutputIsSaidAndEndsTheProgram)
{
    ExpectSaidAndEnded({Relayed({kBranchcalc}), harness::StdoutSink::File, 0,
                        "cp866tty: write error: No space left on device\n"});
    // A program that would write on for ever is ended.
    ExpectSaidAndEnded({Shell(kWritesForEver), harness::StdoutSink::File, 0,
                        "cp866tty: write error: No space left on device\n"});
}

// Apart from the test above, since a build with coverage counters cannot
// write them under the limit: its step leaves this one out.
TEST(RelayEnd, AWriteBeyondTheFileSizeLimitIsSaidAndEndsTheProgram)
{
    ExpectSaidAndEnded({Shell(kWritesForEver), harness::StdoutSink::TemporaryFile, 1000,
                        "cp866tty: write error: File too large\n"});
}

// What the screen shows after the last line feed.
std::string LastRow(const std::string& screen)
{
    const std::size_t feed = screen.rfind('\n');
    return feed == std::string::npos ? screen : screen.substr(feed + 1);
}

TEST(RelayOnTerminal, CtrlCEndsTheRelayBySigintWithItsEchoShownLast)
{
    // Typed at the prompt: the shell that started the relay sees a death by
    // SIGINT and writes the new line itself.
    Terminal typed(Relayed({kBranchcalc}));
    ASSERT_TRUE(typed.Shows(kPrompt)) << typed.screen;
    typed.Type("12");
    ASSERT_TRUE(typed.Shows(std::string(kPrompt) + "12")) << typed.screen;
    typed.Type("\x03");
    EXPECT_EQ(typed.Ended(), BySignal(SIGINT));
    EXPECT_EQ(LastRow(typed.screen), std::string(kPrompt) + "12^C") << typed.screen;
    EXPECT_TRUE(typed.Restored());

    // Under a flood of output that goes on after the key.
    Terminal flooded(Relayed({"/usr/bin/yes"}));
    ASSERT_TRUE(flooded.Shows("y\r\ny\r\n")) << flooded.screen;
    flooded.Type("\x03");
    EXPECT_EQ(flooded.Ended(), BySignal(SIGINT));
    EXPECT_TRUE(LastRow(flooded.screen).ends_with("^C")) << flooded.screen.substr(flooded.screen.size() - 40);
    EXPECT_TRUE(flooded.Restored());
}

TEST(RelayOnTerminal, AnyOtherEndLeavesTheCursorAtTheStartOfALine)
{
    // A program that catches the interrupt and exits, after its echo.
    Terminal caught(Shell("trap 'exit 3' INT; echo ready; while :; do sleep 0.1; done"));
    ASSERT_TRUE(caught.Shows("ready")) << caught.screen;
    caught.Type("\x03");
    EXPECT_EQ(caught.Ended(), "exit 3");
    EXPECT_TRUE(caught.screen.ends_with("^C\r\n")) << caught.screen;

    // A program killed while a line is typed.
    Terminal killed(Shell("echo \"program $$.\"; exec sleep 100"));
    ASSERT_TRUE(killed.Shows("program ") && killed.Shows(".\r\n")) << killed.screen;
    const pid_t program = std::atoi(killed.screen.c_str() + killed.screen.find("program ") + 8);
    killed.Type("12");
    ASSERT_TRUE(killed.Shows(".\r\n12")) << killed.screen;
    ASSERT_GT(program, 0);
    kill(program, SIGKILL);
    EXPECT_EQ(killed.Ended(), BySignal(SIGKILL));
    EXPECT_TRUE(killed.screen.ends_with("12\r\n")) << killed.screen;
    EXPECT_TRUE(killed.Restored());
}

// A field of /proc/PID/stat: 3 is the state, 4 the parent.
std::string StatField(pid_t pid, int field)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The name, in parentheses, may hold blanks.
    const std::size_t after = stat.rfind(')');
    if (after == std::string::npos)
        return "";
    std::istringstream rest(stat.substr(after + 2));
    std::string value;
    for (int i = 3; i <= field; ++i)
        rest >> value;
    return value;
}

bool Stopped(pid_t pid)
{
    for (auto until = Clock::now() + kPatience; Clock::now() < until;) {
        if (StatField(pid, 3) == "T")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(RelayOnTerminal, AStopGivesTheTerminalBackAndTheContinueDrawsTheLineAgain)
{
    // A shell with job control, as a person's, that brings the stopped
    // relay back once Enter is pressed at it.
    const std::string program = "/bin/sh -c 'echo \"program $$.\"; exec " + kBranchcalc + "'";
    Terminal t({"/bin/sh", "-c",
                "set -m; " + kRelay + " " + program + "; echo \"stopped $?\"; read line; fg; echo \"end $?\""});
    ASSERT_TRUE(t.Shows("program ") && t.Shows(kPrompt)) << t.screen;
    const pid_t branchcalc = std::atoi(t.screen.c_str() + t.screen.find("program ") + 8);
    const pid_t relay = std::atoi(StatField(branchcalc, 4).c_str());
    ASSERT_GT(relay, 0);
    t.Type("12");
    ASSERT_TRUE(t.Shows(std::string(kPrompt) + "12")) << t.screen;

    kill(relay, SIGTSTP);
    ASSERT_TRUE(t.Shows("stopped " + std::to_string(128 + SIGTSTP))) << t.screen;
    EXPECT_TRUE(t.Restored());
    EXPECT_TRUE(Stopped(branchcalc));

    const std::size_t back = t.screen.size();
    t.Type("\n");
    ASSERT_TRUE(t.Shows(std::string(kPrompt) + "12", back)) << t.screen;
    EXPECT_FALSE(t.Restored());
    // The keys are read raw again: Left, then a digit put in before the 2.
    t.Type("\x1b[D3\r");
    ASSERT_TRUE(t.Shows("Третья ветвь.", back)) << t.screen;
    t.Type("n\r");
    ASSERT_TRUE(t.Shows("end 0", back)) << t.screen;
    EXPECT_EQ(t.ExitCode(), 0);
    EXPECT_TRUE(t.Restored());
}

}  // namespace
