// The system seam for WebAssembly under WASI (preview 1). It differs from
// the POSIX one where WASI itself does:
// - there are no signals: a write to a closed pipe already fails with an
//   error number, and a processor fault cannot happen the way it does on
//   hardware (a wrong memory access or division traps the whole instance in
//   the runtime, and no program does either);
// - code is not in memory, so there are no return addresses: a failure has
//   no site, and both reports show the fixed address 00000000;
// - WASI numbers its errors its own way: they are given as the Linux numbers
//   of the same errors, so that a failure ends with the code and message it
//   has on Linux;
// - the character-device test asks WASI for the descriptor's file type;
// - the module name is the file name of argv[0], the path the runtime was
//   given.
#include "os.h"
#include "os_descriptors.h"

#include <wasi/api.h>

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace {

// WASI's error numbers (wasi-libc's errno values) and Linux's for the
// errors a read or write of a standard descriptor can meet.
struct ErrorPair {
    int wasi;
    int linux;
};
constexpr ErrorPair kLinuxNumbers[] = {
    {EPERM, 1},
    {ENOENT, 2},
    {EINTR, 4},
    {EIO, 5},
    {ENXIO, 6},
    {EBADF, 9},
    {EAGAIN, 11},
    {ENOMEM, 12},
    {EACCES, 13},
    {EFAULT, 14},
    {ENODEV, 19},
    {EISDIR, 21},
    {EINVAL, 22},
    {EFBIG, 27},
    {ESPIPE, 29},
    {EROFS, 30},
    {EPIPE, 32},
    {ENOSYS, 38},
    {ECONNRESET, 104},
    {ENOTCONN, 107},
    {ETIMEDOUT, 110},
    {EDQUOT, 122},
    // A right the runtime did not grant: Linux would call it a denied access.
    {ENOTCAPABLE, 13},
};

}  // namespace

int ReportedErrorNumber(int error)
{
    for (const ErrorPair& pair : kLinuxNumbers) {
        if (pair.wasi == error)
            return pair.linux;
    }
    return error;
}

void OsPrepare()
{
    // Nothing to do: WASI has no SIGPIPE.
}

bool OsIsCharDevice(StdHandle handle)
{
    __wasi_fdstat_t stat;
    return __wasi_fd_fdstat_get(static_cast<__wasi_fd_t>(FileOf(handle)), &stat) == 0 &&
           stat.fs_filetype == __WASI_FILETYPE_CHARACTER_DEVICE;
}

std::string OsModuleName()
{
    __wasi_size_t count = 0, bytes = 0;
    if (__wasi_args_sizes_get(&count, &bytes) != 0 || count == 0 || bytes == 0)
        return "unknown";
    std::vector<std::uint8_t> text(bytes);
    std::vector<std::uint8_t*> argv(count);
    if (__wasi_args_get(argv.data(), text.data()) != 0 || text.back() != 0)
        return "unknown";
    // argv[0] is the first string of the buffer.
    std::string path(reinterpret_cast<const char*>(text.data()));
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::uintptr_t OsImageBase()
{
    // With no sites, an offset from it is never taken.
    return 0;
}

std::string OsAnsiToOem(const std::string& text)
{
    // No ANSI and OEM code pages here either; the report's text is ASCII.
    return text;
}

void OsCatchHardwareFaults(void (*)(HardwareFault fault, const void* site))
{
    // Nothing reaches a program as a fault to report: see above.
}
