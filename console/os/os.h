// The only door to the operating system. os_posix.cpp, os_windows.cpp and
// os_wasi.cpp each implement it, the POSIX and WASI ones with the reads and
// writes of os_descriptors.cpp; nothing else in the programs names a system
// call or asks which system or processor it runs on. os_hosted.cpp is the
// fourth side, for the native tests that run whole programs in one process
// (os_hosted.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class StdHandle { Input, Output, Error };

// Once per process, before the first read or write: a write to a closed
// pipe must come back as an error number, never as a signal.
void OsPrepare();

// Reads up to `size` bytes. Returns 0 and sets `got` (0 means the end of
// input, a closed pipe included), or returns the system's error number.
int OsRead(char* buffer, std::size_t size, std::size_t& got);

// Writes all `size` bytes or fails. Returns 0, ioresult::kDiskFull
// (io_result.h) when the system reports a full disk or stops short, or the
// system's error number otherwise.
int OsWrite(StdHandle handle, const char* bytes, std::size_t size);

// Whether the handle is a character device (a console window, a terminal,
// the null device), which decides whether FlushOutput writes out.
bool OsIsCharDevice(StdHandle handle);

// Ends the program with `code` as its exit code at once: how both reports
// end it, without the work of a normal end.
[[noreturn]] void OsExit(int code);

// The executable's file name without its folder, for the failure report.
std::string OsModuleName();

// Where the program's image starts in memory.
std::uintptr_t OsImageBase();

// The ANSI-to-OEM conversion the system applies to the failure report.
std::string OsAnsiToOem(const std::string& text);

// A fault the processor raises in the program's own code, as the system
// tells it.
enum class HardwareFault {
    IntegerDivide,
    IntegerOverflow,
    AccessViolation,
    StackOverflow,
    PrivilegedInstruction,
    Other,
};

// From now on a hardware fault calls `onFault` with its kind and the address
// of the faulting instruction instead of ending the process by a signal; a
// stack overflow included, so `onFault` gets a stack of its own. `onFault`
// must end the process, and may only write out and exit on its way.
void OsCatchHardwareFaults(void (*onFault)(HardwareFault fault, const void* site));

// The code address a failure is charged to: the return address of the
// function that finds it, i.e. its caller's code. A macro, since it must be
// taken in that function itself. WebAssembly code is not in memory and has
// no return addresses: there a failure has no site, and the reports show the
// fixed address 00000000.
#if defined(__wasm__)
#define OS_CALLER_SITE() (static_cast<const void*>(nullptr))
#else
#define OS_CALLER_SITE() (static_cast<const void*>(__builtin_return_address(0)))
#endif
