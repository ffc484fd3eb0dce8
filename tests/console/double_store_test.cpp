#include "double_store.h"

#include <gtest/gtest.h>

#include "extended.h"
#include "harness/report_matchers.h"

namespace {

const std::string kModule = std::string("console_tests") + LABS_EXE_SUFFIX;

// Values by their fields: no literal of the machine's own extended type.
constexpr Extended kOne = Extended::Bits(false, Extended::kBias, Extended::kIntegerBit);
// 2^-63: the last bit of a 64-bit significand at 1.
constexpr Extended kLastBitOfOne = Extended::Bits(false, Extended::kBias - 63, Extended::kIntegerBit);
// 2^1100, beyond every double.
constexpr Extended kBeyondDoubles = Extended::Bits(false, Extended::kBias + 1100, Extended::kIntegerBit);
// 2^-1100, below the smallest double denormal.
constexpr Extended kBelowDoubles = Extended::Bits(false, Extended::kBias - 1100, Extended::kIntegerBit);

TEST(FloatingPoint, ComputesWithA64BitSignificand)
{
    EXPECT_NE(kOne + kLastBitOfOne, kOne);
    EXPECT_EQ(StoreDouble(kOne + kLastBitOfOne), 1.0);
}

TEST(FloatingPoint, StoreRoundsToDouble)
{
    const Extended nearest21 = Extended::Bits(false, Extended::kBias + 1, 0x8666666666666666);
    EXPECT_EQ(StoreDouble(Extended(1.5)), 1.5);
    EXPECT_EQ(StoreDouble(nearest21), 2.1);
    EXPECT_EQ(StoreDouble(kBelowDoubles), 0.0);  // underflow is no fault
    EXPECT_EQ(StoreDouble(Extended(-1.7976931348623157e308)), -1.7976931348623157e308);
}

TEST(FloatingPointDeath, StoreBeyondTheDoubleRangeIsAnOverflow)
{
    EXPECT_EXIT(StoreDouble(kBeyondDoubles), ::testing::ExitedWithCode(1),
                harness::IsExceptionReportOf("EOverflow", kModule, "Floating point overflow"));
}

TEST(FloatingPointDeath, InvalidOperationAndDivisionByZero)
{
    const Extended zero = 0;
    EXPECT_EXIT(StoreDouble(zero / zero), ::testing::ExitedWithCode(1),
                harness::IsExceptionReportOf("EInvalidOp", kModule, "Invalid floating point operation"));
    EXPECT_EXIT(StoreDouble(1 / zero), ::testing::ExitedWithCode(1),
                harness::IsExceptionReportOf("EZeroDivide", kModule, "Floating point division by zero"));
}

// A fault inside an expression shows at the store that ends it, even when
// the stored value itself is in range.
TEST(FloatingPointDeath, AnExtendedOverflowIsFoundAtTheNextStore)
{
    const Extended top = Extended::Bits(false, Extended::kExponentAll - 1, ~std::uint64_t{0});
    // infinity / infinity: invalid, which the report names before the overflow
    EXPECT_EXIT(StoreDouble((top * 2) / (top * 2)), ::testing::ExitedWithCode(1),
                harness::IsExceptionReportOf("EInvalidOp", kModule, "Invalid floating point operation"));
    EXPECT_EXIT(StoreDouble(1 / (top * 2)), ::testing::ExitedWithCode(1),
                harness::IsExceptionReportOf("EOverflow", kModule, "Floating point overflow"));
}

}  // namespace
