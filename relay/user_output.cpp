/*
 * Prepares descriptors and moves queued bytes to them without waiting for a reader. OpenOutlet
 * chooses between writing as is, writing through a second open, and setting O_NONBLOCK on the
 * descriptor itself; only the last sets `shared`, which GiveBack and TakeAgain test before they
 * touch any flags. Bytes in `queued` leave through Flush, which keeps what was not taken for a
 * later call.
 */
#include "user_output.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

void HoldStandardDescriptors()
{
    // Each open takes the lowest free number: the closed one, in order.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        // The number differs when a lower one is still closed: if the open for 0 failed, the open
        // for 1 returns 0, which is moved to 1.
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

bool OpenForReading(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_WRONLY;
}

Outlet OpenOutlet(int fd)
{
    Outlet outlet;
    outlet.fd = fd;
    struct stat file;
    const int flags = fcntl(fd, F_GETFL);
    // A descriptor that cannot be written keeps failing as it is.
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || fstat(fd, &file) != 0)
        return outlet;
    if (S_ISREG(file.st_mode) || S_ISBLK(file.st_mode))
        return outlet;
    if (S_ISCHR(file.st_mode) || S_ISFIFO(file.st_mode)) {
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        // Opening through /proc makes a new file description, so O_NONBLOCK stays off the shared
        // one. A FIFO without a reader fails here and takes the shared way below.
        int own = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (own >= 0) {
            outlet.fd = own;
            return outlet;
        }
    }
    outlet.shared = fd;
    outlet.sharedFlags = flags;
    TakeAgain(outlet);
    return outlet;
}

bool Flush(Outlet& outlet)
{
    while (outlet.failure == 0 && !outlet.queued.empty()) {
        ssize_t n = write(outlet.fd, outlet.queued.data(), outlet.queued.size());
        if (n > 0) {
            outlet.queued.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            break;  // the rest when poll finds the descriptor writable
        } else if (n == 0 || errno != EINTR) {
            // A write of 0 bytes sets no errno, so EIO stands for it and ends the loop.
            outlet.failure = n == 0 ? EIO : errno;
            outlet.queued.clear();
        }
    }
    return outlet.failure == 0;
}

void GiveBack(Outlet& outlet)
{
    if (outlet.shared >= 0)
        fcntl(outlet.shared, F_SETFL, outlet.sharedFlags);
}

void TakeAgain(Outlet& outlet)
{
    if (outlet.shared >= 0)
        fcntl(outlet.shared, F_SETFL, outlet.sharedFlags | O_NONBLOCK);
}
