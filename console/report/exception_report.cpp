// The exception report: three lines on standard error, exit code 1.
#include <string>

#include "digits.h"
#include "failure.h"
#include "io_result.h"
#include "os.h"
#include "stdfiles.h"

static std::string IoMessage(int code)
{
    switch (code) {
    // Four system error numbers have messages of their own, as Windows
    // numbers them.
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case ioresult::kReadBeyondEnd:
        return "Read beyond end of file";
    case ioresult::kDiskFull:
        return "Disk full";
    case ioresult::kInvalidNumeric:
        return "Invalid numeric input";
    }
    // Any other code in decimal, a system's negative one with its sign.
    char digits[kIntegerTextMax];
    return "I/O error " + std::string(digits, WriteIntegerText(digits, code));
}

static void Describe(Failure failure, int ioCode, std::string& className, std::string& message)
{
    switch (failure) {
    case Failure::InOut:
        className = "EInOutError";
        message = IoMessage(ioCode);
        return;
    case Failure::Overflow:
        className = "EOverflow";
        message = "Floating point overflow";
        return;
    case Failure::InvalidOp:
        className = "EInvalidOp";
        message = "Invalid floating point operation";
        return;
    case Failure::ZeroDivide:
        className = "EZeroDivide";
        message = "Floating point division by zero";
        return;
    case Failure::RangeError:
        className = "ERangeError";
        message = "Range check error";
        return;
    case Failure::OutOfMemory:
        className = "EOutOfMemory";
        message = "Out of memory";
        return;
    }
}

[[noreturn]] void RunError(Failure failure, int ioCode, const void* site)
{
    WritePending();
    std::string className, message;
    Describe(failure, ioCode, className, message);
    // No message ends with a full stop of its own: each gets one here.
    std::string text = "Exception " + className + " in module " + OsModuleName() + " at " +
                       FailureAddress(site) + ".\r\n" + message + ".\r\n\r\n";
    text = OsAnsiToOem(text);
    // Nothing is left to tell if standard error cannot be written either.
    OsWrite(StdHandle::Error, text.data(), text.size());
    OsExit(1);
}
