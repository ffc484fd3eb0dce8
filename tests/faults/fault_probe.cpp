// A program that reports by the runtime-error line, as arraysort does, and
// then makes the processor fault in the way its argument names, after
// leaving a few bytes pending on standard output.
#include <cstdint>
#include <cstring>

#include "dialogue.h"
#include "fault_probe.h"

namespace {

volatile std::int64_t depthLimit = std::int64_t{1} << 40;

[[gnu::noinline]] std::int64_t Descend(std::int64_t depth)
{
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth >= depthLimit)
        return frame[0];
    return Descend(depth + 1) + frame[0];
}

}  // namespace

int main(int argc, char** argv)
{
    WriteText("pending");
    const char* fault = argc > 1 ? argv[1] : "";
    if (std::strcmp(fault, "access") == 0)
        WriteNowhere();
    else if (std::strcmp(fault, "divide") == 0)
        DivideByZero();
    else if (std::strcmp(fault, "stack") == 0)
        Descend(0);
    return 0;
}
