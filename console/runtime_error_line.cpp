// The runtime-error line: "Runtime error NNN at XXXXXXXX" on standard
// output, the failure's code as the exit code.
#include <cstdlib>
#include <string>

#include "failure.h"
#include "numtext.h"
#include "os.h"
#include "textfile.h"

static int CodeOf(Failure failure, int ioCode)
{
    switch (failure) {
    case Failure::InOut: return ioCode;
    case Failure::Overflow: return 205;
    case Failure::InvalidOp: return 207;
    case Failure::ZeroDivide: return 200;
    case Failure::RangeError: return 201;
    case Failure::OutOfMemory: return 203;
    }
    return 255;
}

[[noreturn]] void RunError(Failure failure, int ioCode, const void* site)
{
    WritePending();
    int code = CodeOf(failure, ioCode);
    std::string digits = IntegerText(code);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), ' ');
    std::string line = "Runtime error " + digits + " at " + FailureAddress(site) + "\r\n";
    // When standard output itself failed, only the exit code tells.
    OsWrite(StdHandle::Output, line.data(), line.size());
    std::_Exit(code);
}
