/*
 * Faults by one store through address 16 and one idivl by zero, both operands read from volatiles.
 */
#include <cstdint>

#include "fault_probe.h"

namespace {

volatile std::uintptr_t nowhere = 16;
volatile int zero = 0;

}  // namespace

void WriteNowhere()
{
    asm volatile("movl $1, (%0)" : : "r"(nowhere) : "memory");
}

void DivideByZero()
{
    int quotient = 7;
    asm volatile("cltd\n\tidivl %1" : "+a"(quotient) : "r"(zero) : "edx");
}
