// The relay started as a user would start it: on a terminal of the test's
// own, or between pipes.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include <pty.h>

#include "process.h"

namespace {

const std::string kBin = LABS_BIN_DIR;
const std::string kRelay = kBin + "/cp866tty";
const std::string kBranchcalc = kBin + "/branchcalc";

// Only a guard against a hang; nothing here depends on how fast it runs.
constexpr auto kPatience = std::chrono::seconds(30);

[[noreturn]] void Exec(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(120);
}

std::vector<std::string> Relayed(std::vector<std::string> program)
{
    program.insert(program.begin(), kRelay);
    return program;
}

std::vector<std::string> Shell(const std::string& script)
{
    return Relayed({"/bin/sh", "-c", script});
}

// Reads what is there, waiting at most `wait_ms` for the first byte.
// False at the end of the output.
bool ReadSome(int fd, std::string& into, int wait_ms)
{
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0)
        return true;
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0)
        into.append(buffer, static_cast<std::size_t>(n));
    return n > 0 || (n < 0 && errno == EINTR);
}

bool SameSetting(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The relay on a pseudo-terminal of the test's, as in a terminal window. The
// test keeps the slave open too, to look at its setting afterwards.
struct Terminal {
    int master = -1;
    int slave = -1;
    pid_t relay = -1;
    termios before{};
    std::string screen;

    Terminal(const std::vector<std::string>& args, unsigned short rows = 24, unsigned short cols = 80)
    {
        winsize size = {rows, cols, 0, 0};
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
            return;
        tcgetattr(slave, &before);
        relay = fork();
        if (relay == 0) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            for (int fd : {0, 1, 2})
                dup2(slave, fd);
            close(master);
            close(slave);
            Exec(args);
        }
    }

    ~Terminal()
    {
        if (relay > 0 && waitpid(relay, nullptr, WNOHANG) == 0) {
            kill(relay, SIGKILL);
            waitpid(relay, nullptr, 0);
        }
        close(master);
        close(slave);
    }

    // True once `text` has been shown; what came before it is kept too.
    bool Shows(const std::string& text)
    {
        auto until = std::chrono::steady_clock::now() + kPatience;
        while (screen.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until || !ReadSome(master, screen, 100))
                return false;
        }
        return true;
    }

    void Type(const std::string& keys)
    {
        ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    void Resize(unsigned short rows, unsigned short cols)
    {
        winsize size = {rows, cols, 0, 0};
        ioctl(master, TIOCSWINSZ, &size);
    }

    // The relay's exit code, -1 if it does not end or ends by a signal.
    int ExitCode()
    {
        auto until = std::chrono::steady_clock::now() + kPatience;
        int status = 0;
        while (waitpid(relay, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until)
                return -1;
            ReadSome(master, screen, 50);
        }
        relay = -1;
        while (ReadSome(master, screen, 0) && screen.size() < (1u << 20)) {
            pollfd p = {master, POLLIN, 0};
            if (poll(&p, 1, 0) <= 0)
                break;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool Restored()
    {
        termios after{};
        tcgetattr(slave, &after);
        return SameSetting(before, after);
    }
};

const char* const kBanner = "   |               ЛАБОРАТОРНАЯ  N 3 (2)                   |";
const char* const kPrompt = "Введите X = ";
const char* const kMore = "   Продолжим тестирование? Y/N ";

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
        int code;
    };
    const Case cases[] = {
        {Shell("exit 0"), 0},
        {Shell("exit 7"), 7},
        {Shell("kill -TERM $$"), 128 + SIGTERM},
        {Shell("kill -KILL $$"), 128 + SIGKILL},
        {Relayed({kBin + "/no-such-program"}), 127},
    };
    for (const Case& c : cases) {
        Terminal t(c.args);
        EXPECT_EQ(t.ExitCode(), c.code) << c.args.back() << "\n" << t.screen;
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
        EXPECT_EQ(t.ExitCode(), 128 + signal) << strsignal(signal);
        EXPECT_TRUE(t.Restored()) << strsignal(signal);
    }
}

TEST(RelayOnTerminal, CtrlCAndCtrlZActOnTheProgramAsInAConsole)
{
    Terminal interrupted(Relayed({kBranchcalc}));
    ASSERT_TRUE(interrupted.Shows(kPrompt)) << interrupted.screen;
    interrupted.Type("\x03");
    EXPECT_EQ(interrupted.ExitCode(), 128 + SIGINT);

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
