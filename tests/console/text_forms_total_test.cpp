// Every entry point of the text forms returns for every encoding of the
// type, the odd ones included (NaNs, infinities, unnormals, pseudo-NaNs,
// pseudo-infinities, pseudo-denormals), and for tokens at the edges of what
// the reader takes. Each row is a test of its own, which CTest stops after
// a time bound: a loop that never ends fails it instead of hanging the run.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "extended.h"
#include "extended_fields.h"
#include "numtext.h"
#include "power10.h"
#include "tokens.h"

namespace {

// One encoding with the results expected of it. The name also becomes part of the test's name, so
// it must be unique and made of letters and digits.
struct OddValue {
    const char* name;
    Extended value;
    const char* text;  // RealText(value, 5, 7)
    bool digits;       // whether ScaledDigitsOf gives digits
};

constexpr std::uint16_t kAll = Extended::kExponentAll;
// The format stores the leading bit of the significand explicitly. That is why encodings exist in
// which this bit contradicts the exponent.
constexpr std::uint64_t kInteger = Extended::kIntegerBit;

// Builds a value from its raw fields, since arithmetic does not produce several of the patterns
// below.
Extended Bits(bool sign, std::uint16_t exponent, std::uint64_t significand)
{
    return Extended::Bits(sign, exponent, significand);
}

// A clear integer bit under a non-zero exponent makes a row read as Nan, even where the remaining
// bits are all zero. Under exponent 0 a set integer bit is still a tiny number, which prints as
// zero with its sign. Short words are padded to width 5, and the largest values change to the
// exponent form although 7 decimals are asked for.
const OddValue kOddValues[] = {
    {"PositiveZero", Bits(false, 0, 0), "0.0000000", true},
    {"NegativeZero", Bits(true, 0, 0), "-0.0000000", true},
    {"LeastDenormal", Bits(false, 0, 1), "0.0000000", true},
    {"PseudoDenormal", Bits(true, 0, kInteger | 5), "-0.0000000", true},
    {"Largest", Bits(false, kAll - 1, ~std::uint64_t{0}), " 1.2E+4932", true},
    {"NegativeLargest", Bits(true, kAll - 1, ~std::uint64_t{0}), "-1.2E+4932", true},
    {"PositiveInfinity", Bits(false, kAll, kInteger), " +Inf", false},
    {"NegativeInfinity", Bits(true, kAll, kInteger), " -Inf", false},
    {"QuietNaN", Bits(false, kAll, 0xC000000000001234), "  Nan", false},
    {"SignallingNaN", Bits(true, kAll, 0x8000000000001234), "  Nan", false},
    {"Indefinite", Bits(true, kAll, 0xC000000000000000), "  Nan", false},
    {"PseudoNaN", Bits(false, kAll, 0x4000000000000001), "  Nan", false},
    {"PseudoInfinity", Bits(true, kAll, 0), "  Nan", false},
    {"UnnormalSmall", Bits(false, 1, 0x4000000000000000), "  Nan", false},
    {"UnnormalLarge", Bits(false, kAll - 1, 0x7FFFFFFFFFFFFFFF), "  Nan", false},
    {"UnnormalZero", Bits(true, 0x4000, 0), "  Nan", false},
};

class TotalTextForms : public testing::TestWithParam<OddValue> {};

TEST_P(TotalTextForms, EveryEntryPointReturns)
{
    const OddValue& row = GetParam();
    const Extended x = row.value;
    EXPECT_EQ(RealText(x, 5, 7), row.text);
    // The extremes would overflow careless arithmetic on width or decimals. Only a return with
    // some text is required here, not a particular text.
    for (int width : {INT_MIN, -1, 0, 30, 255, INT_MAX})
        for (int decimals : {INT_MIN, 0, 216, INT_MAX})
            EXPECT_FALSE(RealText(x, width, decimals).empty());

    const ScaledDigits scaled = ScaledDigitsOf(x);
    // Zeros give 19 digits as well; only infinities, NaNs and unnormals give none.
    EXPECT_EQ(scaled.digits.size(), row.digits ? 19u : 0u);
    if (!row.digits) {
        EXPECT_EQ(scaled.d, 0);
    }
    // The sign plays no part.
    EXPECT_EQ(ScaledDigitsOf(Abs(x)).digits, scaled.digits);

    // Negating INT_MAX is still within int, so each k can be tried with both signs. INT_MIN has no
    // positive counterpart and is checked after the loop.
    for (int k : {0, 1, 17, 4932, 9900, INT_MAX}) {
        ExtendedFlags = 0;
        const Extended times = TimesPower10(x, k);
        const Extended divided = DividedByPower10(x, k);
        // A negative power is the other function's.
        EXPECT_EQ(FieldsOf(TimesPower10(x, -k)), FieldsOf(divided)) << k;
        // Fields are compared instead of values because a NaN is not equal to itself.
        EXPECT_EQ(FieldsOf(DividedByPower10(x, -k)), FieldsOf(times)) << k;
        // For zeros and for values without digits the power has no effect. The result must be what
        // a plain operation with 1 gives, including how that operation changes an odd encoding.
        if (!row.digits || x.significand == 0) {
            EXPECT_EQ(FieldsOf(times), FieldsOf(x * Extended(1))) << k;
            EXPECT_EQ(FieldsOf(divided), FieldsOf(x / Extended(1))) << k;
        }
    }
    // Since -INT_MIN overflows, the function has to treat this power as it would treat INT_MAX on
    // the other side.
    EXPECT_EQ(FieldsOf(TimesPower10(x, INT_MIN)), FieldsOf(DividedByPower10(x, INT_MAX)));
    ExtendedFlags = 0;
}

INSTANTIATE_TEST_SUITE_P(OddValues, TotalTextForms, testing::ValuesIn(kOddValues),
                         [](const testing::TestParamInfo<OddValue>& info) { return info.param.name; });

struct EdgeToken {
    const char* name;
    const char* token;
};

// The tokens sit at the limits of length, exponent and integer range, or are words and fragments
// that look like numbers.
const EdgeToken kEdgeTokens[] = {
    {"Empty", ""},
    {"Point", "."},
    {"NanWord", "nan"},
    {"InfWord", "-inf"},
    {"HugeExponent", "1e99999999999999999999999999"},
    {"TinyExponent", "-1e-99999999999999999999999999"},
    {"ZeroHugeExponent", "0e99999999999999999999999999"},
    {"SixtyFourNines", "9999999999999999999999999999999999999999999999999999999999999999"},
    {"LongFraction", ".000000000000000000000000000000000000000000000000000000000000001"},
    {"HexBeyond32Bits", "$123456789"},
    {"LeastInteger", "-2147483648"},
    {"BeyondInteger", "2147483648"},
};

class TotalTextFormsTokens : public testing::TestWithParam<EdgeToken> {};

// Every token goes through both conversions, whichever kind it was made for. A valid real must not
// be a NaN, and an invalid integer must carry the value 0.
TEST_P(TotalTextFormsTokens, ConvertReturns)
{
    const std::string token = GetParam().token;
    ExtendedFlags = 0;
    const RealToken real = ConvertReal(token);
    if (real.valid) {
        EXPECT_FALSE(IsNaN(real.value)) << token;
    }
    const IntegerToken integer = ConvertInteger(token);
    if (!integer.valid) {
        EXPECT_EQ(integer.value, 0) << token;
    }
    ExtendedFlags = 0;
}

INSTANTIATE_TEST_SUITE_P(EdgeTokens, TotalTextFormsTokens, testing::ValuesIn(kEdgeTokens),
                         [](const testing::TestParamInfo<EdgeToken>& info) { return info.param.name; });

}  // namespace
