#include "signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <sys/resource.h>
#include <unistd.h>

static volatile sig_atomic_t gEndSignal = 0;
static volatile sig_atomic_t gEndCount = 0;
static volatile sig_atomic_t gResize = 0;
static volatile sig_atomic_t gChildChange = 0;
static volatile sig_atomic_t gStop = 0;
static volatile sig_atomic_t gContinue = 0;
static int gWake[2] = {-1, -1};

static const int kCaught[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCHLD, SIGTSTP, SIGCONT};

static void OnSignal(int signal)
{
    int saved = errno;
    if (signal == SIGWINCH)
        gResize = 1;
    else if (signal == SIGCHLD)
        gChildChange = 1;
    else if (signal == SIGTSTP)
        gStop = 1;
    else if (signal == SIGCONT)
        gContinue = 1;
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
    if (gWake[0] >= 0 || pipe(gWake) != 0)
        return;
    for (int fd : gWake) {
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
    // A closed standard output, and a file grown to the limit of its size,
    // must come back as errors of the write.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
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

static bool Take(volatile sig_atomic_t& flag)
{
    bool raised = flag != 0;
    flag = 0;
    return raised;
}

bool TakeResize()
{
    return Take(gResize);
}

bool TakeChildChange()
{
    return Take(gChildChange);
}

bool TakeStop()
{
    return Take(gStop);
}

bool TakeContinue()
{
    return Take(gContinue);
}

static void Unblock(int signal)
{
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

void StopHere()
{
    // The stop's own action; a process group that no shell could continue
    // (an orphaned one) is not stopped by it, and goes on at once.
    std::signal(SIGTSTP, SIG_DFL);
    Unblock(SIGTSTP);
    raise(SIGTSTP);
    CatchSignals();
}

void EndBySignal(int signal)
{
    // The program's core, if any, was its own; the relay leaves none.
    rlimit core;
    if (getrlimit(RLIMIT_CORE, &core) == 0) {
        core.rlim_cur = 0;
        setrlimit(RLIMIT_CORE, &core);
    }
    std::signal(signal, SIG_DFL);
    Unblock(signal);
    raise(signal);
}

void ResetSignals()
{
    for (int signal : kCaught)
        std::signal(signal, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);
}
