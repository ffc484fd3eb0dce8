/*
 * Reads and writes go straight to the standard descriptors, unbuffered; interrupted calls are
 * repeated, and other failures come back as return values, through ReportedErrorNumber unless the
 * disk is full.
 */
#include "os_descriptors.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include "io_result.h"

int FileOf(StdHandle handle)
{
    switch (handle) {
    case StdHandle::Input:
        return STDIN_FILENO;
    case StdHandle::Output:
        return STDOUT_FILENO;
    case StdHandle::Error:
        return STDERR_FILENO;
    }
    return STDERR_FILENO;
}

int OsRead(char* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    for (;;) {
        ssize_t n = read(STDIN_FILENO, buffer, size);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return 0;
        }
        // A signal that came before any byte was read is no failure, so the read starts again.
        if (errno != EINTR)
            return ReportedErrorNumber(errno);
    }
}

int OsWrite(StdHandle handle, const char* bytes, std::size_t size)
{
    int fd = FileOf(handle);
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno == ENOSPC ? ioresult::kDiskFull : ReportedErrorNumber(errno);
        }
        // No progress with bytes still left: going on could loop forever.
        if (n == 0)
            return ioresult::kDiskFull;
        // A short write is retried; a device that is really full answers
        // the next attempt with ENOSPC.
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

void OsExit(int code)
{
    // Runs no atexit handlers or static destructors, so buffered output must be written out before
    // this call.
    std::_Exit(code);
}
