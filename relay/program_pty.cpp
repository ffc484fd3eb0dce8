#include "program_pty.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include <pty.h>

#include "signals.h"

static void SetUpSlave(termios& t, const termios* user, bool echo)
{
    if (user != nullptr) {
        for (int key : {VERASE, VKILL, VWERASE, VINTR, VQUIT})
            t.c_cc[key] = user->c_cc[key];
    }
    // The programs write CR LF themselves.
    t.c_oflag &= ~OPOST;
    // One code page 866 byte is one character: erase removes one byte.
    t.c_iflag &= ~IUTF8;
    // There is no shell on this terminal to resume a stopped program; Ctrl-Z
    // reaches the program as a byte, the end of input of a console.
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
    if (!echo)
        t.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL);
}

[[noreturn]] static void RunProgram(int slave, char* const argv[])
{
    ResetSignals();
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        dup2(slave, fd);
    if (slave > STDERR_FILENO)
        close(slave);
    execvp(argv[0], argv);
    int failure = errno;
    std::string why = std::string("cp866tty: ") + argv[0] + ": " + std::strerror(failure) + "\r\n";
    if (write(STDERR_FILENO, why.data(), why.size()) < 0) {
    }
    _exit(failure == ENOENT ? 127 : 126);
}

bool StartOnPty(char* const argv[], const termios* user, bool echo, const winsize* size, ProgramPty& started)
{
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, size) != 0)
        return false;
    termios t{};
    if (tcgetattr(slave, &t) == 0) {
        SetUpSlave(t, user, echo);
        tcsetattr(slave, TCSANOW, &t);
    }
    pid_t pid = fork();
    if (pid < 0) {
        int failure = errno;
        close(master);
        close(slave);
        errno = failure;
        return false;
    }
    if (pid == 0) {
        close(master);
        RunProgram(slave, argv);
    }
    // The master sees the program's end only when no slave descriptor is left.
    close(slave);
    started.master = master;
    started.pid = pid;
    if (t.c_cc[VEOF] != 0)
        started.eofChar = static_cast<char>(t.c_cc[VEOF]);
    return true;
}
