// The runtime-error line: "Runtime error NNN at XXXXXXXX" on standard
// output, the failure's code as the exit code. The line is also how a
// hardware fault in the program ends it, so it is put together without
// the heap.
#include <cstring>

#include "digits.h"
#include "failure.h"
#include "os.h"
#include "stdfiles.h"

namespace {

int CodeOf(Failure failure, int ioCode)
{
    switch (failure) {
    case Failure::InOut:
        return ioCode;
    case Failure::Overflow:
        return 205;
    case Failure::InvalidOp:
        return 207;
    case Failure::ZeroDivide:
        return 200;
    case Failure::RangeError:
        return 201;
    case Failure::OutOfMemory:
        return 203;
    }
    return 255;
}

int CodeOf(HardwareFault fault)
{
    switch (fault) {
    case HardwareFault::IntegerDivide:
        return 200;
    case HardwareFault::IntegerOverflow:
        return 215;
    case HardwareFault::AccessViolation:
        return 216;
    case HardwareFault::StackOverflow:
        return 202;
    case HardwareFault::PrivilegedInstruction:
        return 218;
    case HardwareFault::Other:
        return 255;
    }
    return 255;
}

[[noreturn]] void EndWithLine(int code, const void* site)
{
    WritePending();
    // The code right-aligned in 3 places; a longer one (a system error
    // number) keeps all its digits.
    char line[48] = "Runtime error ";
    std::size_t length = std::strlen(line);
    char digits[10];
    const char* first = WriteDigitsBackward(digits + sizeof digits, static_cast<unsigned>(code));
    const std::size_t count = static_cast<std::size_t>(digits + sizeof digits - first);
    for (std::size_t pad = count; pad < 3; ++pad)
        line[length++] = ' ';
    std::memcpy(line + length, first, count);
    length += count;
    std::memcpy(line + length, " at ", 4);
    length += 4;
    char hex[8];
    FailureAddressInto(site, hex);
    std::memcpy(line + length, hex, sizeof hex);
    length += sizeof hex;
    std::memcpy(line + length, "\r\n", 2);
    length += 2;
    // When standard output itself failed, only the exit code tells.
    OsWrite(StdHandle::Output, line, length);
    OsExit(code);
}

void OnHardwareFault(HardwareFault fault, const void* site)
{
    EndWithLine(CodeOf(fault), site);
}

// A program that reports by this line never ends by a signal of the
// processor's either.
const bool faultsCaught = (OsCatchHardwareFaults(OnHardwareFault), true);

}  // namespace

[[noreturn]] void RunError(Failure failure, int ioCode, const void* site)
{
    EndWithLine(CodeOf(failure, ioCode), site);
}
