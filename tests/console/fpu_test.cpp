/*
 * Checks the x87 control word and how StoreDouble narrows a long double; a fault must end the
 * process with code 1 and a message on stderr, so those cases run as death tests.
 */
#include "fpu.h"

#include <gtest/gtest.h>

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
    // At 1, 2^-63 is the last bit of a 64-bit significand; with 53 bits the sum would round back
    // to 1. Volatile keeps the addition at run time.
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
    // 1e4000 fits the extended format, but its square, 1e8000, passes the limit near 1.19e4932, so
    // the product overflows before any narrowing.
    volatile long double x = 1e4000L;
    EXPECT_EXIT(StoreDouble(x * x / 2), ::testing::ExitedWithCode(1), "EOverflow");
}

}  // namespace
