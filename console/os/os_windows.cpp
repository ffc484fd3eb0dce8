#include "os.h"

#include <cstdlib>
#include <windows.h>

#include "io_result.h"

namespace {

constexpr DWORD kMostPerCall = 1u << 30;

// GetStdHandle gives INVALID_HANDLE_VALUE on failure and a null handle when
// the process simply has none; both make the read or write fail.
int HandleOf(StdHandle which, HANDLE& handle)
{
    DWORD id = STD_ERROR_HANDLE;
    switch (which) {
    case StdHandle::Input:
        id = STD_INPUT_HANDLE;
        break;
    case StdHandle::Output:
        id = STD_OUTPUT_HANDLE;
        break;
    case StdHandle::Error:
        id = STD_ERROR_HANDLE;
        break;
    }
    handle = GetStdHandle(id);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error != 0 ? static_cast<int>(error) : ERROR_INVALID_HANDLE;
    }
    if (handle == nullptr)
        return ERROR_INVALID_HANDLE;
    return 0;
}

DWORD ChunkOf(std::size_t size)
{
    return size < kMostPerCall ? static_cast<DWORD>(size) : kMostPerCall;
}

}  // namespace

void OsPrepare()
{
    // Windows has no SIGPIPE: a write to a closed pipe already fails with
    // an error number. The console's code page is the user's and stays so.
}

int OsRead(char* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    HANDLE input;
    if (int error = HandleOf(StdHandle::Input, input))
        return error;
    DWORD n = 0;
    if (!ReadFile(input, buffer, ChunkOf(size), &n, nullptr)) {
        DWORD error = GetLastError();
        // The writing end of the pipe is gone: that is the end of input.
        return error == ERROR_BROKEN_PIPE ? 0 : static_cast<int>(error);
    }
    got = n;
    return 0;
}

int OsWrite(StdHandle which, const char* bytes, std::size_t size)
{
    HANDLE output;
    if (int error = HandleOf(which, output))
        return error;
    while (size > 0) {
        DWORD chunk = ChunkOf(size);
        DWORD n = 0;
        if (!WriteFile(output, bytes, chunk, &n, nullptr)) {
            DWORD error = GetLastError();
            if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
                return ioresult::kDiskFull;
            return static_cast<int>(error);
        }
        // A synchronous write that stops short has run out of room.
        if (n < chunk)
            return ioresult::kDiskFull;
        bytes += n;
        size -= n;
    }
    return 0;
}

void OsExit(int code)
{
    std::_Exit(code);
}

bool OsIsCharDevice(StdHandle which)
{
    HANDLE handle;
    return HandleOf(which, handle) == 0 && GetFileType(handle) == FILE_TYPE_CHAR;
}

std::string OsModuleName()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return "unknown";
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::uintptr_t OsImageBase()
{
    return reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr));
}

std::string OsAnsiToOem(const std::string& text)
{
    std::string oem(text.size(), '\0');
    if (text.empty() || !CharToOemBuffA(text.data(), oem.data(), static_cast<DWORD>(text.size())))
        return text;
    return oem;
}

namespace {

void (*faultHandler)(HardwareFault, const void*);

HardwareFault KindOf(DWORD code)
{
    switch (code) {
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        return HardwareFault::IntegerDivide;
    case EXCEPTION_INT_OVERFLOW:
        return HardwareFault::IntegerOverflow;
    case EXCEPTION_ACCESS_VIOLATION:
        return HardwareFault::AccessViolation;
    case EXCEPTION_STACK_OVERFLOW:
        return HardwareFault::StackOverflow;
    case EXCEPTION_PRIV_INSTRUCTION:
        return HardwareFault::PrivilegedInstruction;
    }
    return HardwareFault::Other;
}

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    faultHandler(KindOf(record->ExceptionCode), record->ExceptionAddress);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void OsCatchHardwareFaults(void (*onFault)(HardwareFault fault, const void* site))
{
    faultHandler = onFault;
    // Room for the report once a stack overflow has used up the stack.
    ULONG reserve = 64 * 1024;
    SetThreadStackGuarantee(&reserve);
    SetUnhandledExceptionFilter(OnUnhandled);
}
