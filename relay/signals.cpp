/*
 * Turns caught signals into flags that an ordinary loop can collect. The handler records the
 * signal and puts a byte in a pipe; the loop finds the pipe readable, drains it, then takes the
 * flags, each take clearing what it returns. Draining comes first because a signal caught later
 * then leaves a fresh byte, and its flag is not slept on.
 */
#include "signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

static volatile sig_atomic_t gEndSignal = 0;
static volatile sig_atomic_t gEndCount = 0;
static volatile sig_atomic_t gResize = 0;
static volatile sig_atomic_t gChildChange = 0;
static int gWake[2] = {-1, -1};

static const int kCaught[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCHLD};

static void OnSignal(int signal)
{
    // The interrupted code may be about to read errno, which the write below can change.
    int saved = errno;
    if (signal == SIGWINCH)
        gResize = 1;
    else if (signal == SIGCHLD)
        gChildChange = 1;
    else {
        gEndSignal = signal;
        gEndCount = gEndCount + 1;
    }
    // A full pipe already holds a wake-up.
    if (write(gWake[1], "", 1) < 0) {
    }
    errno = saved;
}

static void MakeWakePipe()
{
    if (pipe(gWake) != 0)
        return;
    for (int fd : gWake) {
        // A full pipe must not block the handler, and DrainWake relies on the read failing once
        // the pipe is empty.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

void CatchSignals()
{
    MakeWakePipe();
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kCaught)
        sigaction(signal, &action, nullptr);
    // A closed standard output must come back as an error of the write.
    std::signal(SIGPIPE, SIG_IGN);
}

int SignalWakeFd()
{
    return gWake[0];
}

void DrainWake()
{
    char buffer[64];
    while (read(gWake[0], buffer, sizeof buffer) > 0) {
    }
}

EndSignals TakeEndSignals()
{
    // Blocked while taking both, so that a signal is counted with the last.
    sigset_t ends;
    sigset_t before;
    sigemptyset(&ends);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&ends, signal);
    sigprocmask(SIG_BLOCK, &ends, &before);
    EndSignals taken = {gEndSignal, gEndCount};
    gEndSignal = 0;
    gEndCount = 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return taken;
}

bool TakeResize()
{
    bool resized = gResize != 0;
    gResize = 0;
    return resized;
}

bool TakeChildChange()
{
    bool changed = gChildChange != 0;
    gChildChange = 0;
    return changed;
}

void ResetSignals()
{
    // Until exec, a forked child shares the wake pipe, so a handler left in place there would wake
    // the relay.
    for (int signal : kCaught)
        std::signal(signal, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
}
