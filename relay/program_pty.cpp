#include "program_pty.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <sys/wait.h>
#include <unistd.h>

#include <pty.h>

#include "signals.h"

static void SetUpSlave(termios& t, const termios* user)
{
    // The relay edits the typed line itself and passes on the user's keys
    // for interrupt and quit; piped input reaches the program as it is: no
    // byte of it erases, quotes, signals or stops the output.
    for (int key : {VINTR, VQUIT})
        t.c_cc[key] = user != nullptr ? user->c_cc[key] : _POSIX_VDISABLE;
    for (int key : {VERASE, VKILL, VWERASE, VLNEXT, VREPRINT})
        t.c_cc[key] = _POSIX_VDISABLE;
    t.c_iflag &= ~(IXON | IXOFF);
    // The programs write CR LF themselves.
    t.c_oflag &= ~OPOST;
    // There is no shell on this terminal to resume a stopped program; Ctrl-Z
    // reaches the program as a byte, the end of input of a console.
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
    // The relay shows the line being typed; piped input is not typed, and a
    // console echoes none of it either.
    t.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL);
}

// In the child: exec, or tell the parent why not through `report`, which
// exec closes.
[[noreturn]] static void RunProgram(int slave, int errors, int report, char* const argv[])
{
    ResetSignals();
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        dup2(slave, fd);
    if (errors >= 0)
        dup2(errors, STDERR_FILENO);
    if (slave > STDERR_FILENO)
        close(slave);
    execvp(argv[0], argv);
    int failure = errno;
    if (write(report, &failure, sizeof failure) < 0) {
    }
    _exit(127);
}

// What the child reported before its exec, 0 when exec closed the pipe.
static int StartFailure(int report)
{
    int failure = 0;
    ssize_t n;
    while ((n = read(report, &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    return n == static_cast<ssize_t>(sizeof failure) ? failure : 0;
}

// A pipe whose ends are above the standard descriptors, whichever of those
// is closed, and closed at an exec.
static bool PipeOfOurOwn(int ends[2])
{
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    for (int i = 0; i < 2; ++i) {
        if (ends[i] <= STDERR_FILENO) {
            int moved = fcntl(ends[i], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            close(ends[i]);
            ends[i] = moved;
        }
    }
    if (ends[0] >= 0 && ends[1] >= 0)
        return true;
    for (int i = 0; i < 2; ++i) {
        if (ends[i] >= 0)
            close(ends[i]);
    }
    return false;
}

Start StartOnPty(char* const argv[], const termios* user, const winsize* size, bool errorApart, ProgramPty& started)
{
    int master = -1;
    int slave = -1;
    int report[2];
    int errors[2] = {-1, -1};
    if (errorApart && !PipeOfOurOwn(errors))
        return Start::NoTerminal;
    if (pipe2(report, O_CLOEXEC) != 0) {
        int failure = errno;
        if (errorApart) {
            close(errors[0]);
            close(errors[1]);
        }
        errno = failure;
        return Start::NoTerminal;
    }
    if (openpty(&master, &slave, nullptr, nullptr, size) != 0) {
        int failure = errno;
        close(report[0]);
        close(report[1]);
        if (errorApart) {
            close(errors[0]);
            close(errors[1]);
        }
        errno = failure;
        return Start::NoTerminal;
    }
    termios t{};
    if (tcgetattr(slave, &t) == 0) {
        SetUpSlave(t, user);
        tcsetattr(slave, TCSANOW, &t);
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(master);
        close(report[0]);
        RunProgram(slave, errors[1], report[1], argv);
    }
    int failure = pid < 0 ? errno : 0;
    // The master sees the program's end only when no slave descriptor is left.
    close(slave);
    close(report[1]);
    if (errors[1] >= 0)
        close(errors[1]);
    if (pid > 0)
        failure = StartFailure(report[0]);
    close(report[0]);
    if (failure != 0) {
        close(master);
        if (errors[0] >= 0)
            close(errors[0]);
        if (pid > 0) {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        errno = failure;
        return pid < 0 ? Start::NoTerminal : Start::NotStarted;
    }
    started.master = master;
    started.pid = pid;
    started.errors = errors[0];
    if (t.c_cc[VEOF] != 0)
        started.eofChar = static_cast<char>(t.c_cc[VEOF]);
    return Start::Running;
}

bool ProgramSetting(const ProgramPty& program, termios& setting)
{
    // Both sides of a pseudo-terminal share one setting.
    return tcgetattr(program.master, &setting) == 0;
}
