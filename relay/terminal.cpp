#include "terminal.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

static termios gSaved;
static termios gRaw;
static int gFd = -1;

bool EnterRawMode(int fd)
{
    if (!isatty(fd) || tcgetattr(fd, &gSaved) != 0)
        return false;
    termios raw = gSaved;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &raw) != 0)
        return false;
    gRaw = raw;
    gFd = fd;
    return true;
}

bool ResumeRawMode(int fd)
{
    // A stop the relay did not see (SIGSTOP) leaves the setting saved, and
    // the shell may have set the terminal as it wants it meanwhile.
    if (gFd >= 0)
        return tcsetattr(gFd, TCSANOW, &gRaw) == 0;
    return EnterRawMode(fd);
}

void LeaveRawMode()
{
    if (gFd < 0)
        return;
    tcsetattr(gFd, TCSANOW, &gSaved);
    gFd = -1;
}

const termios* SavedTerminal()
{
    return gFd < 0 ? nullptr : &gSaved;
}

bool UserWindowSize(winsize& size)
{
    for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
        if (isatty(fd) && ioctl(fd, TIOCGWINSZ, &size) == 0)
            return true;
    }
    return false;
}

bool TerminalRewrapsRows()
{
    // A multiplexer is the terminal its programs see, whatever shows it.
    if (std::getenv("TMUX") != nullptr)
        return true;
    if (std::getenv("XTERM_VERSION") != nullptr)
        return false;
    const char* term = std::getenv("TERM");
    return term == nullptr || std::strcmp(term, "linux") != 0;
}
