#include "terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace harness {

namespace {

[[noreturn]] void Fail(const std::string& what, int error)
{
    throw std::runtime_error(what + ": " + std::strerror(error));
}

int WaitFor(pid_t pid, bool& signaled, int& signal)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    signaled = WIFSIGNALED(status);
    signal = signaled ? WTERMSIG(status) : 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TerminalSession::TerminalSession(const std::vector<std::string>& argv)
{
    if (argv.empty())
        throw std::invalid_argument("TerminalSession: empty argv");
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    termios settings{};
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0)
        Fail("forkpty", errno);
    if (pid == 0) {
        // Line editing stays on, so a line reaches the program on Enter.
        if (::tcgetattr(0, &settings) == 0) {
            settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
            settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            ::tcsetattr(0, TCSANOW, &settings);
        }
        ::signal(SIGPIPE, SIG_DFL);
        ::execvp(args[0], args.data());
        const char message[] = "cannot start the program on the terminal\n";
        ssize_t ignored = ::write(2, message, sizeof message - 1);
        (void)ignored;
        ::_exit(127);
    }
    master_.Reset(master);
    pid_ = pid;
}

TerminalSession::~TerminalSession()
{
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        bool signaled = false;
        int signal = 0;
        WaitFor(pid_, signaled, signal);
    }
}

bool TerminalSession::ReadSome(std::string& into, std::chrono::steady_clock::time_point deadline)
{
    if (closed_)
        return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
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

std::string TerminalSession::ReadUntil(std::string_view awaited, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string got;
    while (got.find(awaited) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        if (!ReadSome(got, deadline))
            break;
    }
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
        keys.remove_prefix(static_cast<std::size_t>(put));
    }
}

RunResult TerminalSession::Finish(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    RunResult result;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!ReadSome(result.out, deadline))
            break;
    }
    if (!closed_) {
        result.timedOut = true;
        ::kill(-pid_, SIGKILL);
    }
    bool signaled = false;
    int signal = 0;
    result.exitCode = WaitFor(pid_, signaled, signal);
    pid_ = -1;
    if (!result.timedOut) {
        result.signaled = signaled;
        result.signal = signal;
    }
    return result;
}

}  // namespace harness
