/*
 * Holds the text of extended reals and 32-bit integers to literal expected strings, and the
 * decimal digits of scaled magnitudes to an exact model built on MPFR. The text tests are tables
 * of value, width and decimals run through one checking helper, so a new case is a new row. The
 * digit tests sweep generated values instead, with fixed seeds so that a failure repeats on the
 * next run. Without MPFR those sweeps are skipped, while the tables and two worked digit examples
 * still run.
 */
#include "numtext.h"
#include "power10.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "mpfr_oracle.h"

namespace {

// The value is an Extended so that one table can mix plain doubles, which convert exactly, with
// results that need the full 64-bit significand.
struct RealCase {
    Extended value;
    int width;
    int decimals;
    std::string text;
};

// The count must not be negative: it converts to an unsigned length.
std::string Blanks(int count)
{
    return std::string(count, ' ');
}

// EXPECT rather than ASSERT lets the rows after a bad one still run. The message gives the raw
// fields of the value, since its decimal text is the very thing in doubt.
void ExpectTexts(const std::vector<RealCase>& cases)
{
    for (const RealCase& c : cases) {
        EXPECT_EQ(RealText(c.value, c.width, c.decimals), c.text)
            << FieldsOf(c.value) << " width " << c.width << " decimals " << c.decimals;
    }
}

// Exact sums and quotients in the format: every expected text below
// depends on the 64-bit significand.
Extended Sum(double a, double b)
{
    // Both operands are widened before the addition. In double 10 - 2^-60 would collapse to 10,
    // while here it is the neighbour just below 10.
    return Extended(a) + Extended(b);
}

Extended Quotient(double a, double b)
{
    return Extended(a) / Extended(b);
}

// The largest finite value: the exponent one below the reserved one, with every significand bit
// set.
const Extended kLargest = Extended::Bits(false, Extended::kExponentAll - 1, ~std::uint64_t{0});
const Extended kInfinity = Extended::Bits(false, Extended::kExponentAll, Extended::kIntegerBit);
// Shares its exponent with infinity; the bit set below the integer bit is what makes it a NaN.
const Extended kNaN = Extended::Bits(false, Extended::kExponentAll, 0xC000000000000000u);

// The width is a minimum: 10 with 10 decimals takes 13 characters in a field of 10 and is not cut.
// Width 1000 yields 255 characters, 300 decimals yield 216, and a negative width or count of
// decimals acts as 0. A minus sign stays even when all the digits round to zero.
TEST(RealText, FixedForm)
{
    // Values written without L are doubles, as the programs pass them.
    ExpectTexts({
        {-0.5, 5, 7, "-0.5000000"},
        {1, 2, 0, " 1"},
        {0.5, 10, 10, "0.5000000000"},
        {10, 10, 10, "10.0000000000"},
        {9.99999999999, 5, 7, "10.0000000"},
        {0.00000005, 5, 7, "0.0000001"},
        {-0.00000001, 5, 7, "-0.0000000"},
        {-0.0, 5, 7, "-0.0000000"},
        {2.5, 0, 0, "3"},
        {-2.5, 0, 0, "-3"},
        {0.125, 0, 2, "0.13"},
        {12.5, 4, 0, "  13"},
        {-7.25, 8, 1, "    -7.3"},
        {123.456, 12, 2, "      123.46"},
        {99.5, 0, 0, "100"},
        {999.96, 0, 1, "1000.0"},

        // tabulate: y for x = 0, 0.5, 1 and 10.
        {1, 10, 10, "1.0000000000"},
        {ToDouble(Quotient(8, 27)), 10, 10, "0.2962962963"},
        {0.125, 10, 10, "0.1250000000"},
        {ToDouble(Quotient(1, 1331)), 10, 10, "0.0007513148"},

        // Around 10: the last step below 10 rounds m * 10^17 up to 10^18.
        {Sum(10, -0x1p-60), 0, 17, "10.00000000000000000"},
        {Sum(10, -0x1p-57), 0, 17, "9.99999999999999999"},
        {Sum(10, -0x1p-57), 0, 16, "10.0000000000000000"},
        {Sum(10, 0x1p-60), 0, 17, "10.00000000000000000"},
        {9.999999999999998, 0, 15, "9.999999999999998"},

        // Below 10 the 17th decimal is the last real one; the half-up
        // rounding works on those digits, not on the exact value.
        {0x1p-18, 0, 17, "0.00000381469726562"},  // ...625: the tie goes to even
        {0x3p-18, 0, 17, "0.00001144409179688"},  // ...875
        {0x1p-18, 0, 19, "0.0000038146972656200"},
        {Quotient(1, 3), 0, 20, "0.33333333333333333000"},
        {Sum(0.25, -0x1p-66), 0, 1, "0.3"},

        // From 10 on, 18 significant digits, or 19 when m reaches 10.
        {5e22, 0, 0, "49999999999999995800000"},
        {12345678901234567890123.0, 0, 0, "12345678901234567740000"},
        {1e36, 0, 2, "1000000000000000042000000000000000000.00"},
        {Sum(0x1p120, -0x1p56), 0, 0, "1329227995784915873000000000000000000"},

        // Widths and decimals out of range.
        {0.5, 0, 300, "0.5" + std::string(215, '0')},
        {1, 1000, 0, Blanks(254) + "1"},
        {2.5, -3, -1, "3"},
        {-1, -5, 3, "-1.000"},
    });
}

// The form changes at 2^120: its lower neighbour, 2^120 - 2^56, still prints in fixed form above.
// Here the width sets the digits and the decimals are ignored. Width 5 still gives ten characters,
// width 12 three decimals, width 26 all 17, and width 40 only adds 14 blanks. Rounding can carry
// into the exponent, as 9.99e99 becomes 1.0E+0100.
TEST(RealText, FloatingForm)
{
    ExpectTexts({
        {0x1p120, 5, 7, " 1.3E+0036"},
        {1.06e37, 5, 7, " 1.1E+0037"},
        {2.7429766753225874e41, 5, 7, " 2.7E+0041"},  // branchcalc, X = 100
        {9.96e40, 10, 7, " 1.0E+0041"},
        {9.99e99, 10, 0, " 1.0E+0100"},
        {-0x1p120, 5, 0, "-1.3E+0036"},
        {-1.06e37, 12, 7, "-1.060E+0037"},
        {0x1p120, 25, 0, " 1.3292279957849159E+0036"},
        {0x1p120, 26, 0, " 1.32922799578491587E+0036"},
        {0x1p120, 40, 0, Blanks(14) + " 1.32922799578491587E+0036"},
        {std::numeric_limits<double>::max(), 10, 0, " 1.8E+0308"},
        {kLargest, 12, 0, " 1.190E+4932"},
    });
}

// Values from 2^93 up whose digits a quotient by 10^k rounded to 64 bits
// would change (to ...870000..., ...520000..., ...553E+4846 and ...076E+2094).
TEST(RealText, TheScalingDividesByTheExactPower)
{
    // The first two values lie between 2^102 and 2^111, so they print in fixed form. The other two
    // need width 26, since a narrower field would round away the last digits, where the difference
    // shows.
    ExpectTexts({
        {Extended::Bits(false, 0x406D, 0xED970A1F99231623u), 0, 0, "2409448830827533860000000000000000"},
        {Extended::Bits(false, 0x4065, 0xA29929C17A385250u), 0, 2, "6441182006721692530000000000000.00"},
        {Extended::Bits(true, 0x7EE3, 0x901F44632B74F3A2u), 26, 0, "-4.30973844879603552E+4846"},
        {Extended::Bits(false, 0x5B2E, 0x9EC6BD7F26752960u), 26, 0, " 9.14777791645483077E+2094"},
    });
}

// A NaN loses its sign, an infinity always shows one, and the decimals do not matter. Width 300
// stops at 255 characters: 251 blanks and four of text.
TEST(RealText, NanAndInfinities)
{
    ExpectTexts({
        {kNaN, 0, 7, "Nan"},
        {kNaN, 6, 7, "   Nan"},
        {-kNaN, 0, 7, "Nan"},
        {kInfinity, 5, 7, " +Inf"},
        {-kInfinity, 2, 7, "-Inf"},
        {-kInfinity, 300, 7, Blanks(251) + "-Inf"},
    });
}

// The smallest value has no positive counterpart in 32 bits, so a conversion that simply negates
// first would overflow on the last row.
TEST(IntegerText, DigitsAndSign)
{
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-1, "-1"},
        {1000000, "1000000"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntegerText(c.value), c.text);
    }
}

#if LABS_HAVE_MPFR

// Puts the model's answer in the type the tested function returns. With roundedPower set, the
// model scales by a rounded power of ten instead of the exact one.
ScaledDigits ModelDigits(Extended magnitude, bool roundedPower = false)
{
    const oracle::Digits model = oracle::DigitsModel(magnitude, roundedPower);
    ScaledDigits result;
    result.digits = model.digits;
    result.d = model.d;
    return result;
}

// Only the first character counts: unset, empty, "0" and "01" all mean the short run, while "1"
// and even "no" ask for the full one.
bool FullCount()
{
    const char* full = std::getenv("LABS_FULL_COUNT");
    return full != nullptr && *full != '\0' && *full != '0';
}

// Positive values over the whole range, denormals included, with the
// powers of ten and their neighbours, where the scaling lands on 1 or 10.
std::vector<Extended> Magnitudes(int count)
{
    std::mt19937_64 random(1222);
    std::vector<Extended> values;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t s = random();
        // The remainder stays below kExponentAll - 1, so no infinity or NaN is drawn.
        const auto exponent = static_cast<std::uint16_t>(random() % (Extended::kExponentAll - 1));
        // A normal number must have its integer bit set; with exponent 0 the drawn bits stand as
        // they are.
        values.push_back(Extended::Bits(false, exponent, exponent == 0 ? s : s | Extended::kIntegerBit));
    }
    // 10^4932 is the last power of ten that is finite in the format.
    for (int k = 0; k <= 4932; ++k) {
        const Extended power = TimesPower10(Extended(1), k);
        values.push_back(power);
        values.push_back(Extended::Bits(false, power.exponent, power.significand + 1));
        // Taking one from a bare integer bit would clear it, so the step down goes to the next
        // lower exponent with all ones, as below 10^0 = 1.
        values.push_back(power.significand == Extended::kIntegerBit
                             ? Extended::Bits(false, power.exponent - 1, ~std::uint64_t{0})
                             : Extended::Bits(false, power.exponent, power.significand - 1));
    }
    return values;
}

TEST(ScaledDigits, AgreeWithTheExactModelOverTheWholeRange)
{
    const std::vector<Extended> values = Magnitudes(FullCount() ? 2000000 : 30000);
    int mismatches = 0;
    for (const Extended a : values) {
        const ScaledDigits got = ScaledDigitsOf(a);
        const ScaledDigits want = ModelDigits(a);
        if (got.digits != want.digits || got.d != want.d) {
            // Every mismatch is counted but only the first 20 are printed, so a broken scaling
            // does not flood the log.
            if (++mismatches <= 20) {
                ADD_FAILURE() << FieldsOf(a) << ": " << got.digits << " d " << got.d << ", want " << want.digits
                              << " d " << want.d;
            }
        }
    }
    std::cout << "ScaledDigitsOf: " << values.size() << " compared with the exact model, " << mismatches
              << " mismatches\n";
    EXPECT_EQ(mismatches, 0);
}

// From 2^94 on the scaling divides by powers from 10^28 up, which the format
// does not hold: among random values, those whose digits a rounded power
// would change, and every one must have the digits of the exact power.
TEST(ScaledDigits, FromTwoToThe93TheExactPowerDecides)
{
    std::mt19937_64 random(93);
    const int count = FullCount() ? 2000000 : 60000;
    int differing = 0;
    int mismatches = 0;
    for (int i = 0; i < count; ++i) {
        // Gives exponents from 93 up to kBias, the highest of a finite value.
        const int exponent = 93 + static_cast<int>(random() % (Extended::kBias + 1 - 93));
        const Extended a = Extended::Bits(false, static_cast<std::uint16_t>(exponent + Extended::kBias),
                                          random() | Extended::kIntegerBit);
        const ScaledDigits exact = ModelDigits(a);
        const ScaledDigits twice = ModelDigits(a, true);
        // When both models agree the value cannot tell an exact power from a rounded one, so it is
        // passed over.
        if (exact.digits == twice.digits && exact.d == twice.d) {
            continue;
        }
        ++differing;
        const ScaledDigits got = ScaledDigitsOf(a);
        if (got.digits != exact.digits || got.d != exact.d) {
            if (++mismatches <= 20) {
                ADD_FAILURE() << FieldsOf(a) << ": " << got.digits << " d " << got.d << ", want "
                              << exact.digits << " d " << exact.d << ", not " << twice.digits;
            }
        }
    }
    std::cout << "from 2^93: " << differing << " of " << count
              << " values where a rounded power changes the digits, " << mismatches << " mismatches\n";
    // Without this the test would pass having compared nothing.
    EXPECT_GT(differing, 0);
    EXPECT_EQ(mismatches, 0);
}

#else

// Keeps the name of the real test, so that a build without MPFR reports it as skipped instead of
// losing it silently.
TEST(ScaledDigits, AgreeWithTheExactModelOverTheWholeRange)
{
    GTEST_SKIP() << "MPFR not found: the digits are not checked against the exact model";
}

TEST(ScaledDigits, FromTwoToThe93TheExactPowerDecides)
{
    GTEST_SKIP() << "MPFR not found: the digits are not checked against the exact model";
}

#endif

// The 19 digits read as two before the point and 17 after it, times 10^d: 2^120 is
// 01.32922799578491587 with d 36. The value 0.5 is not scaled up, so it keeps d 0 and a second
// leading zero.
TEST(ScaledDigits, DocumentedExamples)
{
    const ScaledDigits big = ScaledDigitsOf(Extended(0x1p120));
    EXPECT_EQ(big.digits, "0132922799578491587");
    EXPECT_EQ(big.d, 36);
    const ScaledDigits half = ScaledDigitsOf(Extended(0.5));
    EXPECT_EQ(half.digits, "0050000000000000000");
    EXPECT_EQ(half.d, 0);
}

}  // namespace
