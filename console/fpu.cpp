#include "fpu.h"

#include "failure.h"

namespace {

// Precision 64 bits, round to nearest, the infinity bit of 0x1332 kept; the
// invalid, zero-divide and overflow faults stay masked as well and are
// found in the status word instead.
constexpr unsigned short kControlWord = 0x133F;

constexpr unsigned short kInvalid = 0x01;
constexpr unsigned short kZeroDivide = 0x04;
constexpr unsigned short kOverflow = 0x08;

void CheckAt(const void* site)
{
    unsigned short status;
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    if (status & kInvalid)
        RunError(Failure::InvalidOp, 0, site);
    if (status & kZeroDivide)
        RunError(Failure::ZeroDivide, 0, site);
    if (status & kOverflow)
        RunError(Failure::Overflow, 0, site);
    asm volatile("fnclex" : : : "memory");
}

// Some systems start the unit with a 53-bit significand; every program
// sets it before its main body.
[[maybe_unused]] const bool kSetAtStart = (SetFloatingPoint(), true);

}  // namespace

void SetFloatingPoint()
{
    unsigned short word = kControlWord;
    asm volatile("fnclex\n\tfldcw %0" : : "m"(word) : "memory");
}

__attribute__((noinline)) void CheckFloatingPoint()
{
    CheckAt(__builtin_return_address(0));
}

__attribute__((noinline)) double StoreDouble(long double value)
{
    double stored;
    // The store itself must happen here, before the flags are read: it is
    // the store of a value beyond the double range that overflows.
    asm volatile("fldt %1\n\tfstpl %0" : "=m"(stored) : "m"(value) : "memory");
    CheckAt(__builtin_return_address(0));
    return stored;
}
