#include "os.h"

#include <cerrno>
#include <csignal>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

extern "C" char __executable_start[];

static int FileOf(StdHandle handle)
{
    switch (handle) {
    case StdHandle::Input: return STDIN_FILENO;
    case StdHandle::Output: return STDOUT_FILENO;
    case StdHandle::Error: return STDERR_FILENO;
    }
    return STDERR_FILENO;
}

void OsPrepare()
{
    // A write to a closed pipe then fails with EPIPE and is reported like
    // any other failed write.
    std::signal(SIGPIPE, SIG_IGN);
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
        if (errno != EINTR)
            return errno;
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
            return errno == ENOSPC ? 101 : errno;
        }
        if (n == 0)
            return 101;
        // A short write is retried; a device that is really full answers
        // the next attempt with ENOSPC.
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

bool OsIsCharDevice(StdHandle handle)
{
    struct stat st;
    return fstat(FileOf(handle), &st) == 0 && S_ISCHR(st.st_mode);
}

std::string OsModuleName()
{
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0)
        return "unknown";
    std::string full(path, static_cast<std::size_t>(n));
    std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

std::uintptr_t OsImageBase()
{
    return reinterpret_cast<std::uintptr_t>(__executable_start);
}

std::string OsAnsiToOem(const std::string& text)
{
    // Linux has no ANSI and OEM code pages; the report's text is ASCII.
    return text;
}
