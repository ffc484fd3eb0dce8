// Every hard case gives its correctly rounded result bit for bit, through
// the function and through its slow path alone: in every build, with or
// without MPFR (whose tests check the results the table holds).
#include <gtest/gtest.h>

#include "extended.h"
#include "extended_fields.h"
#include "evaluation.h"
#include "xmath.h"
#include "xmath_hard_cases.h"

namespace {

TEST(ExtendedMathHardCases, EachGivesItsCorrectlyRoundedResult)
{
    int count = 0;
    for (const HardCase& c : kHardCases) {
        const Extended x = ArgumentOf(c);
        ExtendedFlags = 0;
        EXPECT_EQ(FieldsOf(FunctionOf(c)(x)), FieldsOf(ResultOf(c))) << c.function << " of " << FieldsOf(x);
        XmathSlowPathForced = true;
        EXPECT_EQ(FieldsOf(FunctionOf(c)(x)), FieldsOf(ResultOf(c)))
            << c.function << " of " << FieldsOf(x) << ", the slow path";
        XmathSlowPathForced = false;
        EXPECT_EQ(ExtendedFlags, 0u) << c.function << " of " << FieldsOf(x);
        ++count;
    }
    EXPECT_GT(count, 1500);
}

}  // namespace
