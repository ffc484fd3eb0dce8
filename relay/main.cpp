// cp866tty [--] PROGRAM [ARGUMENT...]
// Runs a console program that talks code page 866 on a pseudo-terminal of
// its own and relays between it and a UTF-8 terminal (or pipes), recoding
// both ways. On a terminal the relay edits the line being typed as a
// console window does and hands the program the finished line. Ends as the
// program ended: with its exit code, or by its signal once the terminal is
// given back; with 125 when the relay's own input or output fails.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console_output.h"
#include "front.h"
#include "program_pty.h"
#include "signals.h"
#include "terminal.h"
#include "user_output.h"

using Clock = std::chrono::steady_clock;

constexpr std::size_t kChunk = 4096;
// Input held back for the program beyond this stops reading the user.
constexpr std::size_t kMaxWaiting = 64 * 1024;
// Output not yet taken by the user's side beyond this stops reading the
// program, which then waits in its write as on a terminal of its own.
constexpr std::size_t kMaxShown = 64 * 1024;
// After the program's end, output that stays away this long is not coming.
constexpr int kQuietMs = 200;
// How long a program may outlive the end signal passed on to it.
constexpr auto kGrace = std::chrono::seconds(2);
// The relay's own input or output failed.
constexpr int kRelayFailed = 125;

struct Relay {
    ProgramPty program;
    bool userOpen = true;     // standard input may still give bytes
    bool programOpen = true;  // the master may still give output
    bool outputLost = false;  // standard output failed or was given up; output is dropped
    std::string failure;      // how the relay's own input or output failed, said at its end
    bool ended = false;       // the program has been waited for
    // The terminal the line is drawn on, when standard output goes
    // elsewhere and gets the output alone; and the relay's standard error
    // for the program's, when that is apart. Neither blocks the loop; one
    // that fails loses its text, as the program's output stays whole.
    bool screenApart = false;
    Outlet screen;
    Outlet errors;
    bool outputAfterCr = false;   // of the output written apart from the screen
    bool errorAfterCr = false;    // of the program's standard error kept apart
    bool errorsOnScreen = false;  // its standard error goes to the screen, above the line
    int status = 0;
    std::string waiting;  // code page 866 not yet taken by the pty
    int endSignal = 0;
    Clock::time_point killAt;
    // After an end signal, output not taken by then is given up, so that a
    // reader that does not read holds the relay no longer than the program.
    Clock::time_point dropAt = Clock::time_point::max();
    Outlet out;                 // the relay's standard output
    char interruptKey = 0;      // the interrupt or quit key, once typed
    bool keyShownLast = false;  // its echo is the last the screen shows
    // Between the user and the program: the keys, the line edited on a
    // terminal, the output shown as a console window shows it.
    Front front = MakeFront(80, false, true);
};

// The front's clock: milliseconds of the steady clock.
static double NowMs()
{
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

static void SignalProgram(const Relay& r, int signal)
{
    // Once waited for, its number may already be another process's.
    if (r.ended)
        return;
    // Before its setsid the program is not yet a group of its own.
    if (kill(-r.program.pid, signal) != 0)
        kill(r.program.pid, signal);
}

static void PassEndSignal(Relay& r, int signal)
{
    if (r.endSignal == 0) {
        r.endSignal = signal;
        r.killAt = Clock::now() + kGrace;
        r.dropAt = r.killAt;
        SignalProgram(r, signal);
    } else {
        SignalProgram(r, SIGKILL);
        r.dropAt = Clock::now();
    }
}

// The program is ended as when a console window is closed, and the relay
// ends with kRelayFailed, saying the first failure on its standard error
// once the terminal is given back.
static void Fail(Relay& r, const char* what, int error)
{
    if (r.failure.empty())
        r.failure = std::string("cp866tty: ") + what + ": " + std::strerror(error) + "\n";
    PassEndSignal(r, SIGHUP);
}

static void FlushUser(Relay& r)
{
    if (r.outputLost || Flush(r.out))
        return;
    // A reader that went away is no failure to speak of: the user's side is
    // gone, as when a console window is closed, and a program that stays on
    // is ended after the grace.
    r.outputLost = true;
    if (r.out.failure == EPIPE)
        PassEndSignal(r, SIGHUP);
    else
        Fail(r, "write error", r.out.failure);
}

static void WriteUser(Relay& r, std::string_view text)
{
    if (r.outputLost)
        return;
    r.out.queued += text;
    FlushUser(r);
}

static void DropOutput(Relay& r)
{
    r.outputLost = true;
    r.out.queued.clear();
    r.programOpen = false;
}

static void Queue(Outlet& outlet, std::string_view text)
{
    if (outlet.failure == 0 && outlet.fd >= 0) {
        outlet.queued += text;
        Flush(outlet);
    }
}

// Text queued that the descriptor may yet take.
static bool Waiting(const Outlet& outlet)
{
    return outlet.failure == 0 && outlet.fd >= 0 && !outlet.queued.empty();
}

// What is left of it, written while the descriptor takes it.
static void Finish(Outlet& outlet)
{
    while (Waiting(outlet)) {
        pollfd out = {outlet.fd, POLLOUT, 0};
        if (poll(&out, 1, kQuietMs) <= 0)
            break;
        Flush(outlet);
    }
}

static void WriteScreen(Relay& r, std::string_view text)
{
    if (r.screenApart)
        Queue(r.screen, text);
    else
        WriteUser(r, text);
}

// What the front gave, in order: the screen's text to the user, the
// program's bytes to its terminal, which itself acts on the interrupt and
// end-of-file characters among them.
static void Deliver(Relay& r)
{
    while (!r.front.pieces.empty()) {
        Piece piece = std::move(r.front.pieces.front());
        r.front.pieces.pop_front();
        if (piece.kind == PieceKind::Screen) {
            WriteScreen(r, piece.bytes);
        } else if (piece.kind == PieceKind::Program) {
            r.waiting += piece.bytes;
        } else if (piece.kind == PieceKind::Interrupt && !piece.bytes.empty()) {
            r.interruptKey = piece.bytes[0];
            r.keyShownLast = true;
        }
    }
}

static void Resized(Relay& r)
{
    winsize size;
    if (!UserWindowSize(size))
        return;
    ioctl(r.program.master, TIOCSWINSZ, &size);
    if (r.front.editing && size.ws_col > 0) {
        r.front.typed.height = size.ws_row;
        TakeWidth(r.front, size.ws_col);
        Deliver(r);
    }
}

// A stop: the terminal as it was before the relay, then the program and
// the relay stop. Output not yet taken waits for the continue.
static void Stop(Relay& r)
{
    if (r.front.editing) {
        TakeLeave(r.front);
        Deliver(r);
    }
    LeaveRawMode();
    GiveBack(r.out);
    GiveBack(r.errors);
    SignalProgram(r, SIGSTOP);
    StopHere();
}

static void Continue(Relay& r);

static void StopAndContinue(Relay& r)
{
    Stop(r);
    // Continued, or never stopped where no shell could continue the relay.
    TakeContinue();
    Continue(r);
}

// The continue (after the relay's stop or one it could not see): the
// terminal raw again, the program on, and its last row and the line drawn
// again where the shell has left the cursor.
static void Continue(Relay& r)
{
    TakeAgain(r.out);
    TakeAgain(r.errors);
    if (r.front.editing)
        ResumeRawMode(STDIN_FILENO);
    winsize size;
    const bool sized = UserWindowSize(size);
    if (sized)
        ioctl(r.program.master, TIOCSWINSZ, &size);
    SignalProgram(r, SIGCONT);
    if (r.front.editing) {
        TakeBack(r.front, sized ? size.ws_col : 0);
        Deliver(r);
    }
}

static void HandleSignals(Relay& r)
{
    DrainWake();
    if (TakeChildChange() && !r.ended && waitpid(r.program.pid, &r.status, WNOHANG) == r.program.pid)
        r.ended = true;
    if (TakeResize())
        Resized(r);
    if (TakeStop())
        StopAndContinue(r);
    if (TakeContinue())
        Continue(r);
    EndSignals end = TakeEndSignals();
    for (int i = 0; i < end.count; ++i)
        PassEndSignal(r, end.last);
    if (r.endSignal != 0 && !r.ended && Clock::now() >= r.killAt) {
        SignalProgram(r, SIGKILL);
        r.killAt = Clock::time_point::max();
    }
    // Once the program has ended, its last output gets as long as output
    // that stays away; then, or at the grace's end, what is left goes.
    if (r.endSignal != 0 && r.ended)
        r.dropAt = std::min(r.dropAt, Clock::now() + std::chrono::milliseconds(kQuietMs));
    if (!r.outputLost && Clock::now() >= r.dropAt)
        DropOutput(r);
}

// The program's terminal as it stands, or a cooked one with the usual keys
// when it cannot be read.
static termios ProgramTerminal(const Relay& r)
{
    termios setting{};
    if (!ProgramSetting(r.program, setting)) {
        setting.c_lflag = ICANON;
        setting.c_cc[VINTR] = '\x03';
        setting.c_cc[VQUIT] = '\x1c';
        setting.c_cc[VEOF] = r.program.eofChar;
    }
    return setting;
}

static int Special(const termios& setting, int key)
{
    return setting.c_cc[key] == _POSIX_VDISABLE ? -1 : setting.c_cc[key];
}

// The front follows the program's terminal as it stands at each read: its
// special characters, and whether the program reads key by key.
static void FollowProgramTerminal(Relay& r)
{
    const termios setting = ProgramTerminal(r);
    r.front.setting = {Special(setting, VINTR), Special(setting, VQUIT), Special(setting, VEOF),
                       (setting.c_lflag & ICANON) != 0};
}

static void EndInput(Relay& r)
{
    r.userOpen = false;
    FollowProgramTerminal(r);
    TakeEndOfInput(r.front);
    Deliver(r);
}

static void ReadUser(Relay& r)
{
    char buffer[kChunk];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
        FollowProgramTerminal(r);
        TakeInput(r.front, std::string_view(buffer, static_cast<std::size_t>(n)), NowMs());
        Deliver(r);
    } else if (n == 0) {
        EndInput(r);
    } else if (errno != EINTR && errno != EAGAIN) {
        // An input that fails ends the relay, as it ends any tool.
        r.userOpen = false;
        Fail(r, "read error", errno);
    }
}

static void ReadProgram(Relay& r)
{
    char buffer[kChunk];
    ssize_t n = read(r.program.master, buffer, sizeof buffer);
    if (n > 0 && r.screenApart) {
        // Standard output is not the terminal: it gets the output alone.
        ScreenText text = ToScreen(std::string_view(buffer, static_cast<std::size_t>(n)), r.outputAfterCr);
        r.outputAfterCr = text.afterCr;
        WriteUser(r, text.utf8);
    } else if (n > 0) {
        r.keyShownLast = false;
        TakeOutput(r.front, std::string_view(buffer, static_cast<std::size_t>(n)), 1);
        Deliver(r);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        r.programOpen = false;  // EIO: the last slave descriptor is closed
    }
}

// The program's standard error, when the relay's own is not where its
// standard output goes: recoded to the relay's standard error.
static void ReadErrors(Relay& r)
{
    char buffer[kChunk];
    ssize_t n = read(r.program.errors, buffer, sizeof buffer);
    if (n > 0 && r.errorsOnScreen) {
        TakeOutput(r.front, std::string_view(buffer, static_cast<std::size_t>(n)), 1);
        Deliver(r);
    } else if (n > 0) {
        ScreenText text = ToScreen(std::string_view(buffer, static_cast<std::size_t>(n)), r.errorAfterCr);
        r.errorAfterCr = text.afterCr;
        Queue(r.errors, text.utf8);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        close(r.program.errors);
        r.program.errors = -1;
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

static int MsUntil(double due)
{
    const double left = due - NowMs();
    return left <= 0 ? 0 : static_cast<int>(left) + 1;
}

static int MsTo(Clock::time_point due)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
}

// The wait for the program's end, its grace, output given up, or a lone
// ESC's time.
static int PollTimeout(const Relay& r)
{
    int timeout = r.ended ? kQuietMs : -1;
    if (r.endSignal != 0 && r.killAt != Clock::time_point::max() && !r.ended)
        timeout = MsTo(r.killAt);
    if (!r.outputLost && r.dropAt != Clock::time_point::max() && (timeout < 0 || MsTo(r.dropAt) < timeout))
        timeout = MsTo(r.dropAt);
    const double due = TimeDue(r.front);
    if (due >= 0 && r.userOpen && (timeout < 0 || MsUntil(due) < timeout))
        timeout = MsUntil(due);
    return timeout;
}

// False when nothing more is to come: the program has ended and its output
// is read to the end, or has gone quiet.
static bool RelayOnce(Relay& r)
{
    HandleSignals(r);
    const bool shown = r.outputLost || r.out.queued.empty();
    if (r.ended && !r.programOpen && shown && r.program.errors < 0)
        return false;
    pollfd fds[7];
    nfds_t count = 0;
    fds[count++] = {SignalWakeFd(), POLLIN, 0};
    pollfd* program = nullptr;
    pollfd* user = nullptr;
    pollfd* errors = nullptr;
    pollfd* output = nullptr;
    const short programEvents = static_cast<short>((r.out.queued.size() < kMaxShown ? POLLIN : 0) |
                                                   (!r.waiting.empty() && !r.ended ? POLLOUT : 0));
    if (r.programOpen && programEvents != 0) {
        program = &fds[count++];
        *program = {r.program.master, programEvents, 0};
    }
    // The program's standard error waits while the relay's does not take it.
    if (r.program.errors >= 0 && r.errors.queued.size() < kMaxShown) {
        errors = &fds[count++];
        *errors = {r.program.errors, POLLIN, 0};
    }
    pollfd* screen = Waiting(r.screen) ? &fds[count++] : nullptr;
    if (screen != nullptr)
        *screen = {r.screen.fd, POLLOUT, 0};
    pollfd* errorsOut = Waiting(r.errors) ? &fds[count++] : nullptr;
    if (errorsOut != nullptr)
        *errorsOut = {r.errors.fd, POLLOUT, 0};
    if (r.userOpen && !r.ended && r.waiting.size() < kMaxWaiting) {
        user = &fds[count++];
        *user = {STDIN_FILENO, POLLIN, 0};
    }
    if (!shown) {
        output = &fds[count++];
        *output = {r.out.fd, POLLOUT, 0};
    }
    int ready = poll(fds, count, PollTimeout(r));
    if (ready < 0)
        return errno == EINTR;
    if (TimeDue(r.front) >= 0 && NowMs() >= TimeDue(r.front)) {
        TakeTime(r.front, NowMs());
        Deliver(r);
    }
    if (ready == 0)
        return !(r.ended && shown);
    // A signal caught while poll returned is seen before the bytes that came
    // after it, a new window size before the key pressed in it.
    HandleSignals(r);
    if (output != nullptr && output->revents != 0)
        FlushUser(r);
    if (program != nullptr && (program->events & POLLIN) && (program->revents & (POLLIN | POLLHUP | POLLERR)))
        ReadProgram(r);
    if (screen != nullptr && screen->revents != 0)
        Flush(r.screen);
    if (errorsOut != nullptr && errorsOut->revents != 0)
        Flush(r.errors);
    if (errors != nullptr && (errors->revents & (POLLIN | POLLHUP | POLLERR)))
        ReadErrors(r);
    if (program != nullptr && (program->events & POLLOUT) &&
        (program->revents & (POLLOUT | POLLHUP | POLLERR)) && r.programOpen)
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
        r.ended = true;
    }
    return !r.failure.empty() ? kRelayFailed : ExitCode(r.status);
}

// The signal that ended the program, 0 when it exited.
static int EndingSignal(const Relay& r)
{
    return r.ended && WIFSIGNALED(r.status) ? WTERMSIG(r.status) : 0;
}

// The end on the terminal. After the interrupt or quit key that ended the
// program, its echo is the last thing shown, however much output followed
// it. The cursor goes to the start of a line, but after a death by SIGINT,
// for which the shell writes the new line itself.
static void ShowEnd(Relay& r)
{
    const int signal = EndingSignal(r);
    if (r.interruptKey != 0 && !r.keyShownLast && (signal == SIGINT || signal == SIGQUIT)) {
        const char echo[] = {'^', static_cast<char>(r.interruptKey ^ 0x40), '\0'};
        TakeShown(r.front, echo);
        r.keyShownLast = true;
    }
    const bool shellEndsLine = signal == SIGINT && r.failure.empty();
    if (!shellEndsLine && (!r.failure.empty() || signal != 0 || r.keyShownLast))
        TakeLineEnd(r.front);
}

// What is left for the user's side, written while it takes it.
static void FinishOutput(Relay& r)
{
    while (!r.outputLost && !r.out.queued.empty()) {
        pollfd out = {r.out.fd, POLLOUT, 0};
        if (poll(&out, 1, kQuietMs) <= 0)
            break;
        FlushUser(r);
    }
}

static bool SameFile(int a, int b)
{
    struct stat x;
    struct stat y;
    return fstat(a, &x) == 0 && fstat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

static bool SameTerminal(int a, int b)
{
    struct stat x;
    struct stat y;
    return isatty(a) && isatty(b) && fstat(a, &x) == 0 && fstat(b, &y) == 0 && x.st_rdev == y.st_rdev;
}

// The standard streams kept apart as a program run by itself keeps them. A
// line typed while standard output goes elsewhere (a file, a pipe) is drawn
// on the terminal, and the output goes to standard output alone. The
// program's standard error shares its terminal with its output while both
// go to one place, in the order written; else it goes to the relay's
// standard error, above the line when that is the terminal typed on. True
// when it is to go apart.
static bool KeepStreamsApart(Relay& r, bool editing)
{
    if (editing && !isatty(STDOUT_FILENO)) {
        int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (tty >= 0 && tty <= STDERR_FILENO) {
            int moved = fcntl(tty, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            close(tty);
            tty = moved;
        }
        if (tty >= 0) {
            r.screenApart = true;
            r.screen.fd = tty;
        }
    }
    struct stat error;
    if (fstat(STDERR_FILENO, &error) != 0 || SameFile(STDOUT_FILENO, STDERR_FILENO))
        return false;
    r.errorsOnScreen = editing && SameTerminal(STDERR_FILENO, STDIN_FILENO);
    if (!r.errorsOnScreen)
        r.errors = OpenOutlet(STDERR_FILENO);
    return true;
}

static const char kUsage[] = "usage: cp866tty [--] PROGRAM [ARGUMENT...]\n";

static const char kHelp[] = "usage: cp866tty [--] PROGRAM [ARGUMENT...]\n"
                            "\n"
                            "Runs PROGRAM, a console program that talks code page 866, on a terminal of\n"
                            "its own and shows it on this UTF-8 terminal: its output recoded to UTF-8,\n"
                            "what is typed recoded to code page 866 (a character the code page lacks\n"
                            "becomes \"?\"). The line being typed is edited as in a console window, and\n"
                            "the program reads it on Enter:\n"
                            "\n"
                            "  Left, Right            a character back, forward\n"
                            "  Ctrl+Left, Ctrl+Right  a word back, forward\n"
                            "  Home, End              the start, the end of the line\n"
                            "  Backspace, Delete      take out the character before, at the cursor\n"
                            "  Insert                 overwrite, or insert again (for this line)\n"
                            "  Ctrl+Home, Ctrl+End    delete to the start, to the end of the line\n"
                            "  Esc                    empty the line\n"
                            "  Up, Down               the lines entered before, one by one\n"
                            "  F1, F3                 copy a character, the rest of the line entered last\n"
                            "  F2 x, F4 x             copy up to the next x, delete up to it\n"
                            "  F5, F6                 the line entered before, Ctrl+Z\n"
                            "  F8                     the line entered before that starts as this one\n"
                            "  Ctrl+Z, Enter          the end of input\n"
                            "  Ctrl+D                 at the start of a line, the end of input\n"
                            "  Ctrl+C, Ctrl+\\         stop the program (SIGINT), quit it (SIGQUIT)\n"
                            "\n"
                            "F7 and F9, pop-ups over a console window's screen, are left out. The\n"
                            "program's control characters are shown as the console's pictures.\n"
                            "\n"
                            "Piped input reaches the program as it is. The relay ends as the program\n"
                            "ended, by its signal too (128 + N for a shell); with 127 when PROGRAM is\n"
                            "not found, 126 when it cannot be run, 125 when the relay fails (its input\n"
                            "or output failing among them), 2 for a wrong command.\n"
                            "\n"
                            "  --help     show this text\n"
                            "  --version  show the version\n"
                            "  --         end the relay's options\n";

static int Say(const char* text)
{
    std::fputs(text, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Said on the relay's own standard error, as a shell says it, and never
// through the program's terminal.
static int SayCannotRun(const char* program, int failure)
{
    struct stat file;
    if (failure == EACCES && stat(program, &file) == 0 && S_ISDIR(file.st_mode))
        failure = EISDIR;
    if (failure == ENOENT && std::strchr(program, '/') == nullptr)
        std::fprintf(stderr, "cp866tty: %s: command not found\n", program);
    else
        std::fprintf(stderr, "cp866tty: %s: %s\n", program, std::strerror(failure));
    return failure == ENOENT ? 127 : 126;
}

int main(int argc, char* argv[])
{
    HoldStandardDescriptors();
    int first = 1;
    for (; first < argc && argv[first][0] == '-' && argv[first][1] != '\0'; ++first) {
        std::string_view option = argv[first];
        if (option == "--") {
            ++first;
            break;
        }
        if (option == "--help")
            return Say(kHelp);
        if (option == "--version")
            return Say("cp866tty " LABS_VERSION "\n");
        std::fprintf(stderr, "cp866tty: unknown option %s\n%s", argv[first], kUsage);
        return 2;
    }
    if (first == argc) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!OpenForReading(STDIN_FILENO)) {
        std::fprintf(stderr, "cp866tty: standard input: %s\n", std::strerror(EBADF));
        return kRelayFailed;
    }
    CatchSignals();
    Relay r;
    r.out = OpenOutlet(STDOUT_FILENO);
    const bool editing = EnterRawMode(STDIN_FILENO);
    winsize size;
    bool sized = UserWindowSize(size);
    r.front = MakeFront(sized ? size.ws_col : 0, false, true);
    r.front.editing = editing;
    r.front.typed.rewraps = TerminalRewrapsRows();
    r.front.typed.height = sized ? size.ws_row : 0;
    const bool errorApart = KeepStreamsApart(r, editing);
    switch (StartOnPty(argv + first, SavedTerminal(), sized ? &size : nullptr, errorApart, r.program)) {
    case Start::Running:
        break;
    case Start::NotStarted: {
        int failure = errno;
        LeaveRawMode();
        return SayCannotRun(argv[first], failure);
    }
    case Start::NoTerminal: {
        int failure = errno;
        LeaveRawMode();
        std::fprintf(stderr, "cp866tty: cannot start %s: %s\n", argv[first], std::strerror(failure));
        return 125;
    }
    }
    fcntl(r.program.master, F_SETFL, fcntl(r.program.master, F_GETFL) | O_NONBLOCK);
    if (r.program.errors >= 0)
        fcntl(r.program.errors, F_SETFL, fcntl(r.program.errors, F_GETFL) | O_NONBLOCK);
    int code = 125;
    try {
        code = Run(r);
    } catch (...) {
        SignalProgram(r, SIGKILL);
    }
    if (r.front.editing)
        ShowEnd(r);
    TakeLeave(r.front);
    Deliver(r);
    FinishOutput(r);
    Finish(r.screen);
    Finish(r.errors);
    LeaveRawMode();
    GiveBack(r.out);
    GiveBack(r.errors);
    std::fputs(r.failure.c_str(), stderr);
    if (r.failure.empty() && EndingSignal(r) != 0)
        EndBySignal(EndingSignal(r));
    return code;
}
