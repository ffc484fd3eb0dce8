// The slow path of the math functions against their fast path: over a
// sweep of arguments, every result whose fast rounding the rounding test
// calls sure must come out the same when the test-only switch sends the
// argument the slow way. The sweep also counts how many arguments the
// rounding test sends that way by itself. XMATH_SWEEP_COUNT sets the
// arguments per range (1000 by default, for the emulated builds).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "extended.h"
#include "extended_fields.h"
#include "xmath.h"
#include "evaluation.h"

namespace {

using Function = Extended (*)(Extended);

long SweepCount()
{
    const char* text = std::getenv("XMATH_SWEEP_COUNT");
    long count = text != nullptr ? std::atol(text) : 0;
    return count > 0 ? count : 1000;
}

struct Range {
    const char* name;
    Function f;
    int lowest;  // biased exponents drawn uniformly
    int highest;
    bool negative;  // both signs, else positive only
};

// Each function over the whole of its finite domain, and where the result
// is nearly a short binary fraction (near 0, near 1 for Ln).
const Range kRanges[] = {
    {"Sin all", Sin, 0, 0x7FFE, true},        {"Sin below 1", Sin, 0x3FBF, 0x3FFE, true},
    {"Cos all", Cos, 0, 0x7FFE, true},        {"Cos below 1", Cos, 0x3FBF, 0x3FFE, true},
    {"Exp range", Exp, 0x3FB0, 0x400C, true}, {"Ln all", Ln, 0, 0x7FFE, false},
    {"Ln near 1", Ln, 0x3FFE, 0x3FFF, false},
};

Extended Draw(const Range& range, std::mt19937_64& random)
{
    std::uniform_int_distribution<int> exponent(range.lowest, range.highest);
    const int e = exponent(random);
    std::uint64_t significand = random();
    // A normal needs its integer bit; a denormal has it clear.
    significand = e == 0 ? significand >> 1 : significand | Extended::kIntegerBit;
    const bool sign = range.negative && (random() & 1) != 0;
    return Extended::Bits(sign, static_cast<std::uint16_t>(e), significand);
}

TEST(ExtendedMathSlowPath, AgreesWithTheFastPathWhereverItsRoundingIsSure)
{
    std::mt19937_64 random(20261222);
    const long count = SweepCount();
    long calls = 0, slow = 0;
    for (const Range& range : kRanges) {
        long differ = 0;
        for (long i = 0; i < count; ++i) {
            const Extended x = Draw(range, random);
            const long before = XmathSlowPathCalls;
            const Extended fast = range.f(x);
            const bool sure = XmathSlowPathCalls == before;
            XmathSlowPathForced = true;
            const Extended forced = range.f(x);
            XmathSlowPathForced = false;
            ++calls;
            slow += sure ? 0 : 1;
            if (sure && !SameBits(fast, forced) && ++differ <= 10)
                ADD_FAILURE() << range.name << " of " << FieldsOf(x) << ": fast " << FieldsOf(fast) << ", slow "
                              << FieldsOf(forced);
        }
    }
    // Exp beyond the range has raised the overflow flag: the tests after
    // this one in the same process start with none.
    ExtendedFlags = 0;
    std::printf("slow path: %ld of %ld arguments\n", slow, calls);
}

// The issue that brought the slow path in: the true value lies 2^-72.8 ulp
// from the midpoint, below it, which the fast sum cannot tell.
TEST(ExtendedMathSlowPath, RoundsAnExpArgumentNextToAMidpoint)
{
    const Extended x = Extended::Bits(false, 0x3FFF, 0xFF1D5C6DD26FC06B);
    const long before = XmathSlowPathCalls;
    EXPECT_EQ(FieldsOf(Exp(x)), FieldsOf(Extended::Bits(false, 0x4001, 0xEAD1EE1A05E15937)));
    EXPECT_EQ(XmathSlowPathCalls, before + 1);
}

}  // namespace
