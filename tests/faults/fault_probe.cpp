// A program that reports by the runtime-error line, as arraysort does, and
// then makes the processor fault in the way its argument names, after
// leaving a few bytes pending on standard output.
#include <cstdint>
#include <cstring>

#include "dialogue.h"

namespace {

volatile std::uintptr_t nowhere = 16;
volatile int zero = 0;
volatile std::int64_t depthLimit = std::int64_t{1} << 40;

// In assembly, so that no compiler or sanitizer stands between the program
// and the processor's fault.
#if defined(__x86_64__)
void WriteNowhere()
{
    asm volatile("movl $1, (%0)" : : "r"(nowhere) : "memory");
}

void DivideByZero()
{
    int quotient = 7;
    asm volatile("cltd\n\tidivl %1" : "+a"(quotient) : "r"(zero) : "edx");
}
#elif defined(__aarch64__)
void WriteNowhere()
{
    asm volatile("str wzr, [%0]" : : "r"(nowhere) : "memory");
}

// aarch64 gives 0 for a division by zero: the probe then ends normally.
void DivideByZero()
{
    int quotient = 7;
    asm volatile("sdiv %w0, %w0, %w1" : "+r"(quotient) : "r"(zero));
}
#endif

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
