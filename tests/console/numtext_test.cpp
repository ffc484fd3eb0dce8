#include "numtext.h"
#include "power10.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

struct RealCase {
    long double value;
    int width;
    int decimals;
    std::string text;
};

std::string Blanks(int count)
{
    return std::string(count, ' ');
}

void ExpectTexts(const std::vector<RealCase>& cases)
{
    for (const RealCase& c : cases) {
        EXPECT_EQ(RealText(c.value, c.width, c.decimals), c.text)
            << std::hexfloat << c.value << " width " << c.width << " decimals " << c.decimals;
    }
}

// The extended arithmetic of the programs; every expected text below
// depends on the 64-bit significand.
static_assert(std::numeric_limits<long double>::digits == 64);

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
        {static_cast<double>(8.0L / 27.0L), 10, 10, "0.2962962963"},
        {0.125, 10, 10, "0.1250000000"},
        {static_cast<double>(1.0L / 1331.0L), 10, 10, "0.0007513148"},

        // Around 10: the last step below 10 rounds m * 10^17 up to 10^18.
        {10 - 0x1p-60L, 0, 17, "10.00000000000000000"},
        {10 - 0x1p-57L, 0, 17, "9.99999999999999999"},
        {10 - 0x1p-57L, 0, 16, "10.0000000000000000"},
        {10 + 0x1p-60L, 0, 17, "10.00000000000000000"},
        {9.999999999999998, 0, 15, "9.999999999999998"},

        // Below 10 the 17th decimal is the last real one; the half-up
        // rounding works on those digits, not on the exact value.
        {0x1p-18L, 0, 17, "0.00000381469726562"},      // ...625: the tie goes to even
        {0x3p-18L, 0, 17, "0.00001144409179688"},      // ...875
        {0x1p-18L, 0, 19, "0.0000038146972656200"},
        {1.0L / 3, 0, 20, "0.33333333333333333000"},
        {0.25L - 0x1p-66L, 0, 1, "0.3"},

        // From 10 on, 18 significant digits, or 19 when m reaches 10.
        {5e22, 0, 0, "49999999999999995800000"},
        {12345678901234567890123.0, 0, 0, "12345678901234567740000"},
        {1e36, 0, 2, "1000000000000000042000000000000000000.00"},
        {0x1p120L - 0x1p56L, 0, 0, "1329227995784915873000000000000000000"},

        // Widths and decimals out of range.
        {0.5, 0, 300, "0.5" + std::string(215, '0')},
        {1, 1000, 0, Blanks(254) + "1"},
        {2.5, -3, -1, "3"},
        {-1, -5, 3, "-1.000"},
    });
}

TEST(RealText, FloatingForm)
{
    ExpectTexts({
        {0x1p120L, 5, 7, " 1.3E+0036"},
        {1.06e37, 5, 7, " 1.1E+0037"},
        {2.7429766753225874e41, 5, 7, " 2.7E+0041"},  // branchcalc, X = 100
        {9.96e40, 10, 7, " 1.0E+0041"},
        {9.99e99, 10, 0, " 1.0E+0100"},
        {-0x1p120L, 5, 0, "-1.3E+0036"},
        {-1.06e37, 12, 7, "-1.060E+0037"},
        {0x1p120L, 25, 0, " 1.3292279957849159E+0036"},
        {0x1p120L, 26, 0, " 1.32922799578491587E+0036"},
        {0x1p120L, 40, 0, Blanks(14) + " 1.32922799578491587E+0036"},
        {std::numeric_limits<double>::max(), 10, 0, " 1.8E+0308"},
        {std::numeric_limits<long double>::max(), 12, 0, " 1.190E+4932"},
    });
}

TEST(RealText, NanAndInfinities)
{
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    ExpectTexts({
        {nan, 0, 7, "Nan"},
        {nan, 6, 7, "   Nan"},
        {-nan, 0, 7, "Nan"},
        {inf, 5, 7, " +Inf"},
        {-inf, 2, 7, "-Inf"},
        {-inf, 300, 7, Blanks(251) + "-Inf"},
    });
}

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

// strtold rounds correctly; every power must be within one ulp of it, and
// exact as long as the power is representable.
TEST(Power10, WithinAnUlpOverTheWholeRange)
{
    for (int k = 0; k <= 4932; ++k) {
        const std::string literal = "1e" + std::to_string(k);
        const long double exact = std::strtold(literal.c_str(), nullptr);
        const long double power = Power10(k);
        if (k <= 27) {
            ASSERT_EQ(power, exact) << k;
        } else {
            ASSERT_GE(power, std::nextafter(exact, 0.0L)) << k;
            ASSERT_LE(power, std::nextafter(exact, std::numeric_limits<long double>::infinity()))
                << k;
        }
    }
}

}  // namespace
