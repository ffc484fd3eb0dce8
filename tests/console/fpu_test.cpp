#include "fpu.h"

#include <gtest/gtest.h>

#include "xmath.h"

namespace {

unsigned short ControlWord()
{
    unsigned short word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

TEST(FloatingPoint, RunsWithA64BitSignificandAndRoundToNearest)
{
    EXPECT_EQ(ControlWord() & 0x0F00, 0x0300);
    volatile long double one = 1;
    volatile long double tiny = 0x1p-63L;
    EXPECT_NE(one + tiny, one);
}

TEST(FloatingPoint, StoreRoundsToDouble)
{
    EXPECT_EQ(StoreDouble(1.5L), 1.5);
    EXPECT_EQ(StoreDouble(2.1L), 2.1);
    EXPECT_EQ(StoreDouble(1e-400L), 0.0);  // underflow is no fault
    EXPECT_EQ(StoreDouble(-1.7976931348623157e308L), -1.7976931348623157e308);
}

TEST(FloatingPointDeath, StoreBeyondTheDoubleRangeIsAnOverflow)
{
    volatile long double big = 1e400L;
    EXPECT_EXIT(StoreDouble(big), ::testing::ExitedWithCode(1),
                "^Exception EOverflow in module console_tests[.a-z]* at [0-9A-F]{8}\\.\r\n"
                "Floating point overflow\\.\r\n\r\n$");
}

TEST(FloatingPointDeath, InvalidOperationAndDivisionByZero)
{
    volatile long double zero = 0;
    EXPECT_EXIT(StoreDouble(zero / zero), ::testing::ExitedWithCode(1),
                "Exception EInvalidOp .*\r\nInvalid floating point operation\\.\r\n");
    EXPECT_EXIT(StoreDouble(1 / zero), ::testing::ExitedWithCode(1),
                "Exception EZeroDivide .*\r\nFloating point division by zero\\.\r\n");
}

TEST(FloatingPointDeath, ExtendedOverflowIsFoundAtTheNextStore)
{
    volatile long double x = 1e300L;
    EXPECT_EXIT(StoreDouble(Exp(x) / 2), ::testing::ExitedWithCode(1), "EOverflow");
}

struct MathCase {
    const char* name;
    long double got;
    long double want;
    long double tolerance;
};

TEST(ExtendedMath, AgreesWithKnownValues)
{
    const long double pi = 3.14159265358979323846264338327950288L;
    const long double e = 2.71828182845904523536028747135266250L;
    const MathCase cases[] = {
        {"sin 0", Sin(0), 0, 0},
        {"sin pi/6", Sin(pi / 6), 0.5L, 1e-18L},
        {"sin -pi/2", Sin(-pi / 2), -1, 1e-18L},
        {"sin 1000", Sin(1000), 0.82687954053200256026L, 1e-17L},
        {"cos 0", Cos(0), 1, 0},
        {"cos 6", Cos(6), 0.96017028665036602054L, 1e-18L},
        {"exp 0", Exp(0), 1, 0},
        {"exp 1", Exp(1), e, 1e-18L},
        {"exp -1", Exp(-1), 1 / e, 1e-19L},
        {"exp 700", Exp(700) / 1.0142320547350045094e304L, 1, 1e-16L},
        {"exp -20000", Exp(-20000), 0, 0},
        {"ln 1", Ln(1), 0, 0},
        {"ln e", Ln(e), 1, 1e-18L},
        {"ln 11", Ln(11), 2.39789527279837054406L, 1e-18L},
        {"abs -3", Abs(-3), 3, 0},
    };
    for (const MathCase& c : cases) {
        long double diff = c.got - c.want;
        if (diff < 0)
            diff = -diff;
        EXPECT_LE(diff, c.tolerance) << c.name;
    }
}

// Beyond 2^63 fsin gives up; the reduction by the unit's 2*pi keeps the
// result a sine-like value in range, which is all a caller can use there:
// every such argument in the programs comes with an overflowing exp.
TEST(ExtendedMath, HugeSineArgumentsAreReduced)
{
    long double s = Sin(0x1p70L);
    EXPECT_LE(s, 1);
    EXPECT_GE(s, -1);
    EXPECT_NE(s, 0x1p70L);
    long double c = Cos(0x1p70L);
    EXPECT_NEAR(static_cast<double>(s * s + c * c), 1.0, 1e-15);
}

}  // namespace
