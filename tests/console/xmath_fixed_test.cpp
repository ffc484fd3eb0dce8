#include <gtest/gtest.h>

#include <cmath>

#include "extended_fields.h"
#include "fixed.h"

namespace {

// An exact double in [-8, 8) on the grid of 2^-124 (doubles down to 2^-124
// with at most 53 bits, as the cases are).
Fixed FixedOfDouble(double d)
{
    const Fixed magnitude = FixedFromFloat128(Float128FromExtended(Extended(std::fabs(d))));
    return d < 0 ? -magnitude : magnitude;
}

struct Words {
    std::uint64_t high;
    std::uint64_t low;
    bool operator==(const Words&) const = default;
};

Words WordsOf(const Fixed& a)
{
    return {a.high, a.low};
}

constexpr std::uint64_t kOne = std::uint64_t{1} << 60;
constexpr std::uint64_t kAll = ~std::uint64_t{0};

// The products, signs and cuts the fast path relies on: exact products come
// out exact for every pair of signs, and an inexact one is cut toward minus
// infinity, so a negative one moves away from zero.
TEST(FixedPoint, ProductsAreExactOrCutDownward)
{
    struct Case {
        double a, b;
        Words want;
    };
    const Case cases[] = {
        {1.5, -2.25, {~(3 * kOne + kOne / 2 - kOne / 8) + 1, 0}},
        {-1.5, 2.25, {~(3 * kOne + kOne / 2 - kOne / 8) + 1, 0}},
        {-0.5, -0.5, {kOne / 4, 0}},
        {3.0, 2.5, {7 * kOne + kOne / 2, 0}},
        {std::ldexp(1.0, -124), 0.5, {0, 0}},         // 2^-125, cut down to 0
        {-std::ldexp(1.0, -124), 0.5, {kAll, kAll}},  // -2^-125, cut down to -2^-124
        {std::ldexp(1.0, -62), std::ldexp(1.0, -62), {0, 1}},
        {-std::ldexp(1.0, -62), std::ldexp(1.0, -62), {kAll, kAll}},
        {std::ldexp(1.0, -70), std::ldexp(3.0, -20), {0, std::uint64_t{3} << 34}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordsOf(FixedOfDouble(c.a) * FixedOfDouble(c.b)), c.want) << c.a << " * " << c.b;
}

TEST(FixedPoint, SumsCarryAndBorrowAcrossTheWords)
{
    const Fixed low_full{0, kAll};
    EXPECT_EQ(WordsOf(low_full + Fixed{0, 1}), (Words{1, 0}));
    EXPECT_EQ(WordsOf(Fixed{1, 0} - Fixed{0, 1}), (Words{0, kAll}));
    EXPECT_EQ(WordsOf(-Fixed{0, 1}), (Words{kAll, kAll}));
    EXPECT_EQ(WordsOf(-Fixed{1, 0}), (Words{kAll, 0}));
}

// To the grid and back: a Float128 is cut toward zero, and a Fixed comes back
// exactly, normalized.
TEST(FixedPoint, ConvertsToAndFromFloat128)
{
    const double values[] = {0.75, -0.75, 7.5, -3.0, std::ldexp(1.0, -124), -std::ldexp(5.0, -100)};
    for (double v : values) {
        const Float128 back = Float128FromFixed(FixedOfDouble(v));
        EXPECT_EQ(FieldsOf(Rounded(back, Float128{})), FieldsOf(Extended(v))) << v;
    }
    // 1 + 2^-126 loses its last bit on the grid; -(1 + 2^-126) too, toward zero.
    const Float128 one = Float128FromInt(1);
    const Float128 tiny = Scaled(one, -126);
    EXPECT_EQ(WordsOf(FixedFromFloat128(one + tiny)), (Words{kOne, 0}));
    EXPECT_EQ(WordsOf(FixedFromFloat128(-(one + tiny))), (Words{~kOne + 1, 0}));
    EXPECT_EQ(WordsOf(FixedFromFloat128(Scaled(one, -125))), (Words{0, 0}));
    EXPECT_TRUE(IsZero(Float128FromFixed(Fixed{})));
}

// Float128's sum rounds the exact sum once, whatever the distance of the
// exponents: 1 +- 2^-d, exact while it fits in 128 bits, a tie to even at
// one bit past them, and 1 beyond, from the same binade to far below it.
TEST(Float128, SumsRoundOnceAtEveryDistance)
{
    struct Case {
        int d;
        int sign;  // of the second term
        Float128 want;
    };
    constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    const Float128 one = Float128FromInt(1);
    const Case cases[] = {
        {0, 1, Float128FromInt(2)},
        {0, -1, Float128{}},
        {1, 1, Float128{false, 0, kTop | (kTop >> 1), 0}},
        {63, 1, Float128{false, 0, kTop | 1, 0}},
        {64, 1, Float128{false, 0, kTop, kTop}},
        {127, 1, Float128{false, 0, kTop, 1}},
        {128, 1, one},  // a tie, to the even 1
        {129, 1, one},
        {191, 1, one},
        {192, 1, one},
        {300, 1, one},
        {1, -1, Float128{false, -1, kTop, 0}},
        {64, -1, Float128{false, -1, kAll, 0}},
        {128, -1, Float128{false, -1, kAll, kAll}},  // exact: 128 ones
        {129, -1, one},                              // a tie, to the even 1
        {191, -1, one},
        {192, -1, one},
        {300, -1, one},
    };
    for (const Case& c : cases) {
        const Float128 second = Scaled(Float128FromInt(c.sign), -c.d);
        for (const Float128& sum : {one + second, second + one}) {
            EXPECT_EQ(sum.sign, c.want.sign) << c.d << " " << c.sign;
            EXPECT_EQ(IsZero(sum) ? 0 : sum.exponent, c.want.exponent) << c.d << " " << c.sign;
            EXPECT_EQ(sum.high, c.want.high) << c.d << " " << c.sign;
            EXPECT_EQ(sum.low, c.want.low) << c.d << " " << c.sign;
        }
    }
}

}  // namespace
