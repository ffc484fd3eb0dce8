#include <cstdint>

#include "fault_probe.h"

namespace {

volatile std::uintptr_t nowhere = 16;
volatile int zero = 0;

}  // namespace

void WriteNowhere()
{
    asm volatile("str wzr, [%0]" : : "r"(nowhere) : "memory");
}

// aarch64 gives 0 for a division by zero.
void DivideByZero()
{
    int quotient = 7;
    asm volatile("sdiv %w0, %w0, %w1" : "+r"(quotient) : "r"(zero));
}
