// cp866tty PROGRAM [ARGUMENT...]
// Runs a console program that talks code page 866 on a pseudo-terminal of
// its own and relays between it and a UTF-8 terminal (or pipes), recoding
// both ways. Ends with the program's exit code, 128 + the signal's number
// when a signal ended it.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

#include "cp866.h"
#include "program_pty.h"
#include "signals.h"
#include "terminal.h"

using Clock = std::chrono::steady_clock;

constexpr std::size_t kChunk = 4096;
// Input held back for the program beyond this stops reading the user.
constexpr std::size_t kMaxWaiting = 64 * 1024;
// After the program's end, output that stays away this long is not coming.
constexpr int kQuietMs = 200;
// How long a program may outlive the end signal passed on to it.
constexpr auto kGrace = std::chrono::seconds(2);

struct Relay {
    ProgramPty program;
    bool userOpen = true;     // standard input may still give bytes
    bool programOpen = true;  // the master may still give output
    bool outputLost = false;  // standard output failed; output is dropped
    bool ended = false;       // the program has been waited for
    int status = 0;
    bool atLineStart = true;  // of the input sent to the program
    bool afterCr = false;     // of the output shown to the user
    std::string carried;      // a UTF-8 character cut off by the last read
    std::string waiting;      // code page 866 not yet taken by the pty
    int endSignal = 0;
    Clock::time_point killAt;
};

static void SignalProgram(const Relay& r, int signal)
{
    // Once waited for, its number may already be another process's.
    if (r.ended)
        return;
    // Before its setsid the program is not yet a group of its own.
    if (kill(-r.program.pid, signal) != 0)
        kill(r.program.pid, signal);
}

static void PassWindowSize(const Relay& r)
{
    winsize size;
    if (UserWindowSize(size))
        ioctl(r.program.master, TIOCSWINSZ, &size);
}

static void PassEndSignal(Relay& r, int signal)
{
    if (r.endSignal == 0) {
        r.endSignal = signal;
        r.killAt = Clock::now() + kGrace;
        SignalProgram(r, signal);
    } else {
        SignalProgram(r, SIGKILL);
    }
}

static void HandleSignals(Relay& r)
{
    DrainWake();
    if (TakeChildChange() && !r.ended && waitpid(r.program.pid, &r.status, WNOHANG) == r.program.pid)
        r.ended = true;
    if (TakeResize())
        PassWindowSize(r);
    if (int signal = TakeEndSignal())
        PassEndSignal(r, signal);
    if (r.endSignal != 0 && !r.ended && Clock::now() >= r.killAt) {
        SignalProgram(r, SIGKILL);
        r.killAt = Clock::time_point::max();
    }
}

static void WriteUser(Relay& r, std::string_view text)
{
    while (!r.outputLost && !text.empty()) {
        ssize_t n = write(STDOUT_FILENO, text.data(), text.size());
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out = {STDOUT_FILENO, POLLOUT, 0};
            poll(&out, 1, -1);
        } else if (n == 0 || errno != EINTR) {
            // The user's side is gone, as when a console window is closed.
            r.outputLost = true;
            SignalProgram(r, SIGHUP);
        }
    }
}

static void Send(Relay& r, std::string_view cp866)
{
    if (cp866.empty())
        return;
    r.waiting += cp866;
    char last = cp866.back();
    r.atLineStart = last == '\n' || last == '\r' || last == r.program.eofChar;
}

static void EndInput(Relay& r)
{
    r.userOpen = false;
    if (!r.carried.empty())
        Send(r, "?");
    r.carried.clear();
    // The first end character only ends a started line; at a line start the
    // program's read gives 0 bytes.
    std::string end(r.atLineStart ? 1 : 2, r.program.eofChar);
    Send(r, end);
}

static void ReadUser(Relay& r)
{
    char buffer[kChunk];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
        Utf8Recoded recoded = Utf8ToCp866(r.carried + std::string(buffer, static_cast<std::size_t>(n)));
        r.carried = recoded.unfinished;
        Send(r, recoded.cp866);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        EndInput(r);
    }
}

static void ReadProgram(Relay& r)
{
    char buffer[kChunk];
    ssize_t n = read(r.program.master, buffer, sizeof buffer);
    if (n > 0) {
        ScreenText screen = ToScreen(std::string_view(buffer, static_cast<std::size_t>(n)), r.afterCr);
        r.afterCr = screen.afterCr;
        WriteUser(r, screen.utf8);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        r.programOpen = false;  // EIO: the last slave descriptor is closed
    }
}

static void WriteProgram(Relay& r)
{
    ssize_t n = write(r.program.master, r.waiting.data(), r.waiting.size());
    if (n > 0)
        r.waiting.erase(0, static_cast<std::size_t>(n));
    else if (n < 0 && errno != EINTR && errno != EAGAIN)
        r.waiting.clear();
}

static int PollTimeout(const Relay& r)
{
    if (r.ended)
        return kQuietMs;
    if (r.endSignal == 0 || r.killAt == Clock::time_point::max())
        return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(r.killAt - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
}

// False when nothing more is to come: the program has ended and its output
// is read to the end, or has gone quiet.
static bool RelayOnce(Relay& r)
{
    HandleSignals(r);
    if (r.ended && !r.programOpen)
        return false;
    pollfd fds[3];
    nfds_t count = 0;
    fds[count++] = {SignalWakeFd(), POLLIN, 0};
    pollfd* program = nullptr;
    pollfd* user = nullptr;
    if (r.programOpen) {
        program = &fds[count++];
        *program = {r.program.master, POLLIN, 0};
        if (!r.waiting.empty() && !r.ended)
            program->events |= POLLOUT;
    }
    if (r.userOpen && !r.ended && r.waiting.size() < kMaxWaiting) {
        user = &fds[count++];
        *user = {STDIN_FILENO, POLLIN, 0};
    }
    int ready = poll(fds, count, PollTimeout(r));
    if (ready < 0)
        return errno == EINTR;
    if (ready == 0)
        return !r.ended;
    // A signal caught while poll returned is seen before the bytes that came
    // after it, a new window size before the key pressed in it.
    HandleSignals(r);
    if (program != nullptr && (program->revents & (POLLIN | POLLHUP | POLLERR)))
        ReadProgram(r);
    if (program != nullptr && (program->revents & POLLOUT) && r.programOpen)
        WriteProgram(r);
    if (user != nullptr && (user->revents & (POLLIN | POLLHUP | POLLERR)))
        ReadUser(r);
    return true;
}

static int ExitCode(int status)
{
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

static int Run(Relay& r)
{
    while (RelayOnce(r)) {
    }
    if (!r.ended) {
        // Only a failed poll leaves the loop before the program's end; the
        // relay cannot go on, so its terminal hangs up.
        SignalProgram(r, SIGHUP);
        while (waitpid(r.program.pid, &r.status, 0) < 0 && errno == EINTR) {
        }
    }
    return ExitCode(r.status);
}

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: cp866tty PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    CatchSignals();
    bool terminal = EnterRawMode(STDIN_FILENO);
    winsize size;
    bool sized = UserWindowSize(size);
    Relay r;
    // Piped input is not typed: a console echoes none of it either.
    if (!StartOnPty(argv + 1, SavedTerminal(), terminal, sized ? &size : nullptr, r.program)) {
        int failure = errno;
        LeaveRawMode();
        std::fprintf(stderr, "cp866tty: cannot start %s: %s\n", argv[1], std::strerror(failure));
        return 125;
    }
    fcntl(r.program.master, F_SETFL, fcntl(r.program.master, F_GETFL) | O_NONBLOCK);
    int code = 125;
    try {
        code = Run(r);
    } catch (...) {
        SignalProgram(r, SIGKILL);
    }
    LeaveRawMode();
    return code;
}
