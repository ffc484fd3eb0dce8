/*
 * Opens a pseudo-terminal, starts the program on its slave side in a forked child and keeps the
 * master side for reading, typing and resizing. All output comes through the private ReadSome,
 * which waits up to a deadline and notes in closed_ when the terminal has gone. Await and Finish
 * loop over it, each under one overall deadline. The child is reaped either by Finish, which then
 * sets pid_ to -1, or by the destructor, which kills it first.
 */
#include "terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace harness {

namespace {

using Clock = std::chrono::steady_clock;

// Once the program has ended, a terminal that a child of it keeps open has
// shown all there is when nothing comes for this long.
constexpr std::chrono::milliseconds kQuiet(100);

[[noreturn]] void Fail(const std::string& what, int error)
{
    throw std::runtime_error(what + ": " + std::strerror(error));
}

// Field by field, because a termios also holds members that are not compared here, such as the
// line speeds.
bool SameSettings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The program's end, in the fields of `result`.
void TakeStatus(int status, RunResult& result)
{
    result.signaled = WIFSIGNALED(status);
    result.signal = result.signaled ? WTERMSIG(status) : 0;
    // A program ended by a signal has no exit code and gets -1, so it can't be taken for one that
    // returned 0.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    // A signal caught by the test process can interrupt the wait, which is then taken up again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

TerminalSession::TerminalSession(const std::vector<std::string>& argv, TerminalOptions options)
{
    if (argv.empty())
        throw std::invalid_argument("TerminalSession: empty argv");
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // execvp needs the null at the end. The list is built before the fork, so the child allocates
    // nothing for it, and its pointers stay good as long as argv does.
    args.push_back(nullptr);

    winsize size{};
    size.ws_row = options.rows;
    size.ws_col = options.cols;
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        Fail("openpty", errno);
    master_.Reset(master);
    UniqueFd slaveFd(slave);
    termios settings{};
    if (::tcgetattr(slave, &settings) != 0)
        Fail("tcgetattr", errno);
    if (options.programsOwnBytes) {
        // Line editing stays on, so a line reaches the program on Enter.
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
        settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        if (::tcsetattr(slave, TCSANOW, &settings) != 0)
            Fail("tcsetattr", errno);
    }
    // Taken before the fork, so it can't contain a change made by the program; SettingsAsAtStart
    // compares with it.
    atStart_ = settings;

    pid_t pid = ::fork();
    if (pid < 0)
        Fail("fork", errno);
    // setsid has to come before TIOCSCTTY, since only a session leader can take a controlling
    // terminal. It also makes the pid the number of a process group, on which the kills of -pid_
    // rely.
    if (pid == 0) {
        // The terminal becomes the one of a session of the program's own.
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        for (int fd : {0, 1, 2})
            ::dup2(slave, fd);
        ::close(master);
        ::close(slave);
        ::signal(SIGPIPE, SIG_DFL);
        ::execvp(args[0], args.data());
        // Reached only when execvp has failed. The text goes to the terminal, where the test reads
        // it as output, and _exit leaves the exit handlers and stdio buffers copied from the test
        // process alone.
        const char message[] = "cannot start the program on the terminal\n";
        ssize_t ignored = ::write(2, message, sizeof message - 1);
        (void)ignored;
        ::_exit(127);
    }
    // Only the program holds the terminal now: once it and its children have
    // closed it, reading gives an end.
    pid_ = pid;
}

TerminalSession::~TerminalSession()
{
    // Still above 0 only when Finish hasn't reaped the program. The group is killed for the sake
    // of its children, and the wait leaves no zombie.
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        WaitFor(pid_);
    }
}

// True means that the terminal is still open, not that bytes came: a timeout and an interrupted
// call return true with `into` unchanged.
bool TerminalSession::ReadSome(std::string& into, Clock::time_point deadline)
{
    if (closed_)
        return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A negative timeout would make poll wait without end.
    if (left.count() < 0)
        return true;
    pollfd fd{master_.Get(), POLLIN, 0};
    int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR)
        Fail("poll", errno);
    if (ready <= 0)
        return true;
    char buffer[4096];
    ssize_t got = ::read(master_.Get(), buffer, sizeof buffer);
    if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    if (got < 0 && errno == EINTR)
        return true;
    // EIO: the program has closed its side of the terminal.
    closed_ = true;
    return false;
}

bool TerminalSession::ReadSome(std::string& into, std::chrono::milliseconds wait)
{
    return ReadSome(into, Clock::now() + wait);
}

bool TerminalSession::Await(std::string& shown, std::string_view awaited, std::size_t from,
                            std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    // The search comes before the clock, so text already in `shown` counts even with a limit of 0.
    // It covers everything from `from` on, so text split between two reads is found.
    while (shown.find(awaited, from) == std::string::npos) {
        if (Clock::now() >= deadline || !ReadSome(shown, deadline))
            return false;
    }
    return true;
}

std::string TerminalSession::ReadUntil(std::string_view awaited, std::chrono::milliseconds limit)
{
    std::string got;
    // The result is dropped: on a timeout the caller gets what did arrive and has to look for the
    // text itself.
    Await(got, awaited, 0, limit);
    return got;
}

void TerminalSession::Type(std::string_view keys)
{
    while (!keys.empty()) {
        ssize_t put = ::write(master_.Get(), keys.data(), keys.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            Fail("typing on the terminal", errno);
        }
        // A write may take only part of the keys; the rest goes out in the next round.
        keys.remove_prefix(static_cast<std::size_t>(put));
    }
}

void TerminalSession::Resize(unsigned short rows, unsigned short cols)
{
    winsize size{};
    size.ws_row = rows;
    size.ws_col = cols;
    // The kernel tells the terminal's foreground process group of a changed size by SIGWINCH.
    if (::ioctl(master_.Get(), TIOCSWINSZ, &size) != 0)
        Fail("resizing the terminal", errno);
}

RunResult TerminalSession::Finish(std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    RunResult result;
    int status = 0;
    bool ended = false;
    for (;;) {
        // Asked before the read, so that what the program wrote just before its end is still
        // collected after `ended` turns true.
        if (!ended)
            ended = ::waitpid(pid_, &status, WNOHANG) == pid_;
        const std::size_t before = result.out.size();
        const bool open = ReadSome(result.out, std::min(Clock::now() + kQuiet, deadline));
        // After the end, one round without new bytes is enough to stop, even if a child still
        // holds the terminal open.
        if (ended && (!open || result.out.size() == before))
            break;
        if (Clock::now() >= deadline) {
            result.timedOut = true;
            ::kill(-pid_, SIGKILL);
            ::kill(pid_, SIGKILL);
            // A program already reaped must not be waited for a second time.
            if (!ended)
                status = WaitFor(pid_);
            break;
        }
        // Closed but not yet ended: its end is waited for.
        if (!open)
            ::poll(nullptr, 0, 10);
    }
    // The pid is reaped and may be given to another process, so the destructor must not signal it.
    pid_ = -1;
    if (result.timedOut) {
        result.exitCode = -1;
        return result;
    }
    TakeStatus(status, result);
    return result;
}

bool TerminalSession::SettingsAsAtStart() const
{
    // The master side reads the settings of the terminal the program had.
    termios now{};
    return ::tcgetattr(master_.Get(), &now) == 0 && SameSettings(now, atStart_);
}

}  // namespace harness
