// The software extended format on hand-picked edges: the one rounding step,
// the four operations, the comparisons and the conversions, with the flags
// each raises.
#include "extended.h"
#include "extended_fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace {

constexpr std::uint64_t kTop = Extended::kIntegerBit;
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
// The same bit as kTop, but used for the low word of Rounded, where it is the first bit below the
// 64 that are kept: exactly half a unit in the last place.
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
constexpr std::uint16_t kAll = Extended::kExponentAll;
constexpr std::uint16_t kOne = Extended::kBias;  // the exponent of 1
// Wanted also where a result is rounded or underflows: 1/3 and an underflow to a signed zero both
// expect no flag, since the tables know only the three flags below.
constexpr unsigned kNone = 0;
constexpr unsigned kInv = fpflag::kInvalid;
constexpr unsigned kDiv = fpflag::kZeroDivide;
constexpr unsigned kOvf = fpflag::kOverflow;

// Builds a value from raw fields: for a finite one, significand * 2^(exponent - kBias - 63), with
// the integer bit written out. So B(false, kOne + 1, 0xC000000000000000) is 1.5 * 2 = 3. The
// tables also pass encodings without the integer bit, and rely on the fields being kept as given.
Extended B(bool sign, std::uint16_t exponent, std::uint64_t significand)
{
    return Extended::Bits(sign, exponent, significand);
}

// Named values.
const Extended kPlusOne = B(false, kOne, kTop);
const Extended kMinusOne = B(true, kOne, kTop);
const Extended kTwo = B(false, kOne + 1, kTop);
const Extended kOneAndUlp = B(false, kOne, kTop | 1);      // 1 + 2^-63
// Added to 1 this is an exact tie, as the values above 1 are 2^-63 apart. Subtracted from 1 it is
// exact, because below 1 they are only 2^-64 apart.
const Extended kHalfUlpOfOne = B(false, kOne - 64, kTop);  // 2^-64
const Extended kBelowTwo = B(false, kOne, kAllOnes);       // 2 - 2^-63
const Extended kMax = B(false, kAll - 1, kAllOnes);        // the largest finite
// The last bit of kMax weighs 63 places less than its integer bit, so 64 places down is half of
// it. The sum is a tie, and the odd significand of kMax sends it upward, out of the range.
const Extended kHalfUlpOfMax = B(false, kAll - 1 - 64, kTop);
const Extended kMinNormal = B(false, 1, kTop);
// Exponent 0 has the same scale as exponent 1, only without the integer bit. That makes this value
// exactly one kMinDenormal below kMinNormal: 2^63 - 1 units against 2^63.
const Extended kMaxDenormal = B(false, 0, kAllOnes >> 1);
const Extended kMinDenormal = B(false, 0, 1);
const Extended kPseudoDenormal = B(false, 0, kTop);  // read as kMinNormal
const Extended kPlusZero = B(false, 0, 0);
const Extended kMinusZero = B(true, 0, 0);
const Extended kPlusInf = B(false, kAll, kTop);
const Extended kMinusInf = B(true, kAll, kTop);
// Bit 62 tells a quiet NaN from a signalling one; the bits below it are the payload.
const Extended kQNaN = B(false, kAll, 0xC000000000000001);
const Extended kQNaNLarger = B(true, kAll, 0xC000000000000002);
const Extended kSNaN = B(false, kAll, 0x8000000000000001);
// Quieting sets bit 62 and keeps the rest: 0x8000000000000001 becomes 0xC000000000000001, which
// here has the same fields as kQNaN.
const Extended kSNaNQuieted = B(false, kAll, 0xC000000000000001);
const Extended kSNaNLarger = B(false, kAll, 0x8000000000000005);
// The negative quiet NaN with an empty payload. The tables want it from invalid operations without
// a NaN operand, and from rejected encodings even when the other operand is a NaN.
const Extended kIndefinite = B(true, kAll, 0xC000000000000000);
// This and the next two lack the integer bit although their exponent is not 0. The operations must
// answer them with kIndefinite and the invalid flag, not read them as small numbers, infinities or
// NaNs.
const Extended kUnnormal = B(false, kOne, kTop >> 1);
const Extended kPseudoInf = B(false, kAll, 0);
const Extended kPseudoNaN = B(false, kAll, 0x4000000000000001);

// One input of the rounding step: a 128-bit significand in two words, whose top bit weighs
// 2^exponent. It need not be normalized: exponent 10 with high = 1 and low = 0 is 2^(10 - 63) =
// 2^-53.
struct RoundedCase {
    const char* name;
    bool sign;
    // Unbiased, unlike the exponent given to B: 0 here stands for kOne there. It is an int so that
    // rows can lie far outside the 15-bit range.
    int exponent;
    std::uint64_t high;
    std::uint64_t low;
    Extended want;
    unsigned flags;
};

// Carry: all ones plus a tie is odd, so it rounds up to 2^64 and becomes kTop one exponent higher.
// Denormals: at exponent -kBias - 63, kTop is half of kMinDenormal and ties to zero, while one bit
// in low lifts it to 1. The rows at the limits of int guard the exponent arithmetic: bringing low
// = 1 to the top takes 127 places, and INT_MIN - 127 is no int, so the range has to be settled
// without computing such a sum in int.
const RoundedCase kRoundedCases[] = {
    {"exact one", false, 0, kTop, 0, kPlusOne, kNone},
    {"tie to even stays", false, 0, kTop, kHalf, kPlusOne, kNone},
    {"tie to even goes up", false, 0, kTop | 1, kHalf, B(false, kOne, kTop | 2), kNone},
    {"above the tie", false, 0, kTop, kHalf | 1, kOneAndUlp, kNone},
    {"below the tie", false, 0, kTop, kHalf - 1, kPlusOne, kNone},
    {"carry into the next binade", false, 0, kAllOnes, kHalf, kTwo, kNone},
    {"normalizes a small high", true, 10, 1, 0, B(true, kOne + 10 - 63, kTop), kNone},
    {"normalizes from low", false, 0, 0, kTop, B(false, kOne - 64, kTop), kNone},
    {"signed zero", true, 100, 0, 0, kMinusZero, kNone},
    {"largest finite", false, Extended::kBias, kAllOnes, kHalf - 1, kMax, kNone},
    {"rounds up into overflow", false, Extended::kBias, kAllOnes, kHalf, kPlusInf, kOvf},
    {"beyond the range", true, Extended::kBias + 1, kTop, 0, kMinusInf, kOvf},
    {"smallest normal", false, 1 - Extended::kBias, kTop, 0, kMinNormal, kNone},
    {"half the smallest normal", false, -Extended::kBias, kTop, 0, B(false, 0, kTop >> 1), kNone},
    {"largest denormal rounds up to normal", false, -Extended::kBias, kAllOnes, 0, kMinNormal, kNone},
    {"smallest denormal", false, 1 - Extended::kBias - 63, kTop, 0, kMinDenormal, kNone},
    {"half the smallest denormal ties to zero", false, -Extended::kBias - 63, kTop, 0, kPlusZero, kNone},
    {"above half the smallest denormal", true, -Extended::kBias - 63, kTop, 1, B(true, 0, 1), kNone},
    {"one and a half denormals tie to two", false, 1 - Extended::kBias - 63, 0xC000000000000000, 0,
     B(false, 0, 2), kNone},
    {"far below the denormals", true, -40000, kTop, kHalf, kMinusZero, kNone},
    {"the largest int exponent", false, std::numeric_limits<int>::max(), kTop, 0, kPlusInf, kOvf},
    {"the largest int exponent from low", true, std::numeric_limits<int>::max(), 0, 1, kMinusInf, kOvf},
    {"the least int exponent", false, std::numeric_limits<int>::min(), kTop, 0, kPlusZero, kNone},
    {"the least int exponent from low", true, std::numeric_limits<int>::min(), 0, 1, kMinusZero, kNone},
};

// Covers the rounding step on its own, so that a failure here can be told from one in the
// arithmetic of an operator.
TEST(ExtendedFormat, RoundedRoundsOnceAndRaisesOverflow)
{
    for (const RoundedCase& c : kRoundedCases) {
        // ExtendedFlags is shared by all the arithmetic, so it is cleared to let the check below
        // see this row's flags alone.
        ExtendedFlags = 0;
        const Extended got = Rounded(c.sign, c.exponent, c.high, c.low);
        // SameBits is needed instead of ==, which holds -0 equal to +0 and a NaN unequal to
        // itself; both would spoil rows that want such results.
        EXPECT_TRUE(SameBits(got, c.want)) << c.name << ": got " << FieldsOf(got) << ", want " << FieldsOf(c.want);
        EXPECT_EQ(ExtendedFlags, c.flags) << c.name;
    }
}

struct OperationCase {
    const char* name;
    char op;
    Extended a;
    Extended b;
    Extended want;
    unsigned flags;
};

// Every character other than '+', '-' and '*' selects division, so a row's op has to be one of the
// four signs.
Extended Apply(char op, Extended a, Extended b)
{
    switch (op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    default:
        return a / b;
    }
}

// Below 1 the spacing is 2^-64, so 1 - 2^-65 lies midway between the odd all-ones significand and
// the even 1, and gives 1. With kTop | 1 the subtrahend is 2^-65 + 2^-128; that last bit puts the
// difference under the midpoint, and the result is 1 - 2^-64. Denormal products must also round
// just once: (2^63 + 1)^2 / 2^65 is 2^61 + 1/2 + 2^-65 units of kMinDenormal, which rounds up to
// 2^61 + 1. Dropping the tail, or rounding to 64 bits first, would leave a tie and give 2^61.
const OperationCase kOperationCases[] = {
    // Ties and carries.
    {"1 + 2^-64 ties to 1", '+', kPlusOne, kHalfUlpOfOne, kPlusOne, kNone},
    {"(1 + 2^-63) + 2^-64 ties up", '+', kOneAndUlp, kHalfUlpOfOne, B(false, kOne, kTop | 2), kNone},
    {"carry into the next binade", '+', kBelowTwo, kHalfUlpOfOne, kTwo, kNone},
    {"1 - 2^-64 is exact", '-', kPlusOne, kHalfUlpOfOne, B(false, kOne - 1, kAllOnes), kNone},
    {"cancellation is exact", '-', kOneAndUlp, kPlusOne, B(false, kOne - 63, kTop), kNone},
    {"1 - 2^-65 ties up to 1", '-', kPlusOne, B(false, kOne - 65, kTop), kPlusOne, kNone},
    {"a sticky bit 128 places down breaks the tie", '-', kPlusOne, B(false, kOne - 65, kTop | 1),
     B(false, kOne - 1, kAllOnes), kNone},
    {"a far smaller operand only rounds", '-', kPlusOne, kMinDenormal, kPlusOne, kNone},
    {"(2 - 2^-63)^2 rounds", '*', kBelowTwo, kBelowTwo, B(false, kOne + 1, kAllOnes - 1), kNone},
    {"1/3", '/', kPlusOne, B(false, kOne + 1, 0xC000000000000000), B(false, kOne - 2, 0xAAAAAAAAAAAAAAAB), kNone},
    {"2/3", '/', kTwo, B(false, kOne + 1, 0xC000000000000000), B(false, kOne - 1, 0xAAAAAAAAAAAAAAAB), kNone},
    {"exact quotient", '/', B(false, kOne + 2, 0xC000000000000000), B(false, kOne + 1, 0xC000000000000000),
     kTwo, kNone},
    // The top of the range.
    {"largest finite + half its ulp overflows", '+', kMax, kHalfUlpOfMax, kPlusInf, kOvf},
    {"largest finite + less than half its ulp", '+', kMax, B(false, kAll - 1 - 65, kTop), kMax, kNone},
    {"largest finite doubled", '*', kMax, kTwo, kPlusInf, kOvf},
    {"negative overflow", '*', kMax, B(true, kOne + 1, kTop), kMinusInf, kOvf},
    {"largest finite over one half", '/', kMax, B(false, kOne - 1, kTop), kPlusInf, kOvf},
    // The bottom of the range.
    {"smallest normal - smallest denormal", '-', kMinNormal, kMinDenormal, kMaxDenormal, kNone},
    {"largest denormal + smallest denormal", '+', kMaxDenormal, kMinDenormal, kMinNormal, kNone},
    {"denormals add exactly", '+', kMinDenormal, kMinDenormal, B(false, 0, 2), kNone},
    {"smallest normal halved", '/', kMinNormal, kTwo, B(false, 0, kTop >> 1), kNone},
    {"smallest denormal halved ties to zero", '/', kMinDenormal, kTwo, kPlusZero, kNone},
    {"three denormals halved tie to four", '/', B(false, 0, 3), kTwo, B(false, 0, 2), kNone},
    {"denormal times 0.75 rounds up", '*', kMinDenormal, B(false, kOne - 1, 0xC000000000000000), kMinDenormal, kNone},
    {"a sticky bit below a denormal tie", '*', B(false, 1, kTop | 1), B(false, kOne - 2, kTop | 1),
     B(false, 0, (kTop >> 2) + 1), kNone},
    {"the next near tie", '*', B(false, 1, kTop | 1), B(false, kOne - 2, kTop | 5),
     B(false, 0, (kTop >> 2) + 2), kNone},
    {"underflow to a signed zero", '*', B(true, 1, kTop), B(false, 1, kTop), kMinusZero, kNone},
    {"denormal times a large number is normal", '*', kMinDenormal, B(false, kOne + 63, kTop), B(false, 1, kTop),
     kNone},
    {"pseudo-denormal is read as the smallest normal", '+', kPseudoDenormal, kPlusZero, kMinNormal, kNone},
    {"pseudo-denormal plus itself", '+', kPseudoDenormal, kPseudoDenormal, B(false, 2, kTop), kNone},
    // Signed zeros.
    {"x - x is +0", '-', kMinusOne, kMinusOne, kPlusZero, kNone},
    {"-x + x is +0", '+', kMinusOne, kPlusOne, kPlusZero, kNone},
    {"-0 + -0 is -0", '+', kMinusZero, kMinusZero, kMinusZero, kNone},
    {"-0 + +0 is +0", '+', kMinusZero, kPlusZero, kPlusZero, kNone},
    {"-0 - +0 is -0", '-', kMinusZero, kPlusZero, kMinusZero, kNone},
    {"+0 - +0 is +0", '-', kPlusZero, kPlusZero, kPlusZero, kNone},
    {"x + 0 is x", '+', kMinusOne, kPlusZero, kMinusOne, kNone},
    {"0 - x is -x", '-', kPlusZero, kPlusOne, kMinusOne, kNone},
    {"-0 * 1 is -0", '*', kMinusZero, kPlusOne, kMinusZero, kNone},
    {"0 / -1 is -0", '/', kPlusZero, kMinusOne, kMinusZero, kNone},
    // Infinities and the invalid operations.
    {"inf + inf", '+', kPlusInf, kPlusInf, kPlusInf, kNone},
    {"inf - inf", '-', kPlusInf, kPlusInf, kIndefinite, kInv},
    {"-inf + inf", '+', kMinusInf, kPlusInf, kIndefinite, kInv},
    {"inf - 1", '-', kPlusInf, kPlusOne, kPlusInf, kNone},
    {"1 - inf", '-', kPlusOne, kPlusInf, kMinusInf, kNone},
    {"0 * inf", '*', kPlusZero, kPlusInf, kIndefinite, kInv},
    {"-inf * -1", '*', kMinusInf, kMinusOne, kPlusInf, kNone},
    {"0 / 0", '/', kMinusZero, kPlusZero, kIndefinite, kInv},
    {"inf / inf", '/', kPlusInf, kMinusInf, kIndefinite, kInv},
    {"1 / 0", '/', kPlusOne, kPlusZero, kPlusInf, kDiv},
    {"1 / -0", '/', kPlusOne, kMinusZero, kMinusInf, kDiv},
    {"denormal / 0", '/', kMinDenormal, kPlusZero, kPlusInf, kDiv},
    {"inf / 0 is no division by zero", '/', kPlusInf, kPlusZero, kPlusInf, kNone},
    {"1 / inf", '/', kMinusOne, kPlusInf, kMinusZero, kNone},
    {"inf / 1", '/', kMinusInf, kPlusOne, kMinusInf, kNone},
    // NaNs.
    {"a quiet NaN passes", '+', kQNaN, kPlusOne, kQNaN, kNone},
    {"a quiet NaN passes second", '*', kPlusOne, kQNaN, kQNaN, kNone},
    {"a subtracted NaN keeps its sign", '-', kPlusOne, kQNaNLarger, kQNaNLarger, kNone},
    {"a signalling NaN is quieted", '/', kSNaN, kPlusOne, kSNaNQuieted, kInv},
    {"a NaN beats an infinity", '-', kPlusInf, kQNaN, kQNaN, kNone},
    {"the larger quiet NaN", '+', kQNaN, kQNaNLarger, kQNaNLarger, kNone},
    {"the larger signalling NaN", '*', kSNaNLarger, kSNaN, B(false, kAll, 0xC000000000000005), kInv},
    {"of equal NaNs the positive one", '*', -kIndefinite, kIndefinite, -kIndefinite, kNone},
    {"of equal NaNs the positive one, second", '+', kIndefinite, -kIndefinite, -kIndefinite, kNone},
    {"a quiet NaN beats a signalling one", '/', kQNaN, kSNaNLarger, kQNaN, kInv},
    {"NaN times zero", '*', kQNaN, kPlusZero, kQNaN, kNone},
    // Encodings the x87 rejects.
    {"an unnormal", '+', kUnnormal, kPlusOne, kIndefinite, kInv},
    {"a pseudo-infinity", '*', kPlusOne, kPseudoInf, kIndefinite, kInv},
    {"a pseudo-NaN", '-', kPseudoNaN, kQNaN, kIndefinite, kInv},
};

// The NaN rows fix an order of choice. A quiet NaN wins over a signalling one, though the
// signalling one still raises invalid; of two of the same kind the larger significand wins, and of
// equal significands the positive one. A NaN operand also wins over an infinity or a zero, so NaN
// * 0 passes the NaN on without a flag.
TEST(ExtendedFormat, OperationsRoundAndRaiseTheX87Flags)
{
    for (const OperationCase& c : kOperationCases) {
        ExtendedFlags = 0;
        // The operands go in as the row orders them, which matters for subtraction and division
        // and shows that the choice between two NaNs does not depend on their places.
        const Extended got = Apply(c.op, c.a, c.b);
        EXPECT_TRUE(SameBits(got, c.want)) << c.name << ": got " << FieldsOf(got) << ", want " << FieldsOf(c.want);
        EXPECT_EQ(ExtendedFlags, c.flags) << c.name;
    }
}

// Neither operation may inspect its operand: a signalling NaN stays signalling, an unnormal stays
// as it is, and no flag appears. The operation table depends on this too, as it builds its
// positive indefinite with unary minus.
TEST(ExtendedFormat, NegationAndAbsTouchOnlyTheSign)
{
    ExtendedFlags = 0;
    EXPECT_TRUE(SameBits(-kSNaN, B(true, kAll, kSNaN.significand)));
    EXPECT_TRUE(SameBits(Abs(kMinusInf), kPlusInf));
    EXPECT_TRUE(SameBits(-kPlusZero, kMinusZero));
    EXPECT_TRUE(SameBits(Abs(B(true, 5, kTop >> 1)), B(false, 5, kTop >> 1)));
    // One check at the end is enough, because all four results are expected to raise nothing.
    EXPECT_EQ(ExtendedFlags, kNone);
}

// Has separate flags for two groups of operators because a quiet NaN is silent under == and != but
// invalid under the ordered four.
struct CompareCase {
    const char* name;
    Extended a;
    Extended b;
    // The results of ==, !=, <, <=, >, >=.
    bool eq, ne, lt, le, gt, ge;
    unsigned quietFlags;    // of == and !=
    unsigned orderedFlags;  // of the four others
};

// When a NaN or an unnormal takes part, the pair is unordered: != is true and the other five are
// false, even for a value compared with itself. So a >= b cannot be computed as !(a < b). Equality
// goes by value, not by fields: -0 equals +0, and the pseudo-denormal with exponent 0 equals
// kMinNormal with exponent 1. For two negatives the order of the magnitudes is reversed, as in -2
// < -1.
const CompareCase kCompareCases[] = {
    {"1 < 2", kPlusOne, kTwo, false, true, true, true, false, false, kNone, kNone},
    {"-1 < 1", kMinusOne, kPlusOne, false, true, true, true, false, false, kNone, kNone},
    {"-2 < -1", B(true, kOne + 1, kTop), kMinusOne, false, true, true, true, false, false, kNone, kNone},
    {"-0 = +0", kMinusZero, kPlusZero, true, false, false, true, false, true, kNone, kNone},
    {"denormal > 0", kMinDenormal, kMinusZero, false, true, false, false, true, true, kNone, kNone},
    {"pseudo-denormal = smallest normal", kPseudoDenormal, kMinNormal, true, false, false, true, false, true,
     kNone, kNone},
    {"inf > largest", kPlusInf, kMax, false, true, false, false, true, true, kNone, kNone},
    {"-inf = -inf", kMinusInf, kMinusInf, true, false, false, true, false, true, kNone, kNone},
    {"quiet NaN", kQNaN, kPlusOne, false, true, false, false, false, false, kNone, kInv},
    {"quiet NaN with itself", kQNaN, kQNaN, false, true, false, false, false, false, kNone, kInv},
    {"signalling NaN", kPlusOne, kSNaN, false, true, false, false, false, false, kInv, kInv},
    {"unnormal", kUnnormal, kUnnormal, false, true, false, false, false, false, kInv, kInv},
};

TEST(ExtendedFormat, ComparisonsOrderAndFlagLikeTheX87)
{
    for (const CompareCase& c : kCompareCases) {
        ExtendedFlags = 0;
        EXPECT_EQ(c.a == c.b, c.eq) << c.name;
        EXPECT_EQ(c.a != c.b, c.ne) << c.name;
        EXPECT_EQ(ExtendedFlags, c.quietFlags) << c.name;
        // Cleared between the groups, so that an invalid flag from a signalling NaN under ==
        // cannot stand in for the one the ordered comparisons have to raise themselves.
        ExtendedFlags = 0;
        EXPECT_EQ(c.a < c.b, c.lt) << c.name;
        EXPECT_EQ(c.a <= c.b, c.le) << c.name;
        EXPECT_EQ(c.a > c.b, c.gt) << c.name;
        EXPECT_EQ(c.a >= c.b, c.ge) << c.name;
        EXPECT_EQ(ExtendedFlags, c.orderedFlags) << c.name;
    }
}

// The 64-bit significand holds every int64 without rounding.
TEST(ExtendedFormat, IntegersConvertExactly)
{
    EXPECT_TRUE(SameBits(Extended(std::int32_t{0}), kPlusZero));
    EXPECT_TRUE(SameBits(Extended(std::int32_t{-1}), kMinusOne));
    EXPECT_TRUE(SameBits(Extended(std::numeric_limits<std::int32_t>::min()), B(true, kOne + 31, kTop)));
    // The magnitude 2^63 does not fit a positive int64, so the conversion cannot get it by
    // negating the signed value.
    EXPECT_TRUE(SameBits(Extended(std::numeric_limits<std::int64_t>::min()), B(true, kOne + 63, kTop)));
    // 2^63 - 1 is 63 ones; moved up one place to set the integer bit, they leave a zero at the
    // bottom and the exponent of 2^62.
    EXPECT_TRUE(SameBits(Extended(std::numeric_limits<std::int64_t>::max()), B(false, kOne + 62, kAllOnes << 1)));
    EXPECT_TRUE(SameBits(Extended(std::int64_t{3}), B(false, kOne + 1, 0xC000000000000000)));
}

// Serves both directions. In kFromDoubleCases bits is the input and want the result; in
// kToDoubleCases want is the input and bits the expected result. The double is kept as its bit
// pattern so that signs of zero and NaN payloads can be stated and compared exactly.
struct DoubleCase {
    const char* name;
    std::uint64_t bits;
    Extended want;
    unsigned flags;
};

// A double's 52 fraction bits move up 11 places, to lie under the explicit integer bit. The
// payload 0x123 thus becomes 0x123 << 11 = 0x91800, and the largest double ends in eleven zeros,
// 0x...F800. Denormal doubles become normal here, as the extended exponent reaches much lower:
// 2^-1074 is simply kTop at kOne - 1074.
const DoubleCase kFromDoubleCases[] = {
    {"1", 0x3FF0000000000000, kPlusOne, kNone},
    {"-0", 0x8000000000000000, kMinusZero, kNone},
    {"largest double", 0x7FEFFFFFFFFFFFFF, B(false, kOne + 1023, 0xFFFFFFFFFFFFF800), kNone},
    {"smallest normal double", 0x0010000000000000, B(false, kOne - 1022, kTop), kNone},
    {"smallest denormal double", 0x0000000000000001, B(false, kOne - 1074, kTop), kNone},
    {"largest denormal double", 0x000FFFFFFFFFFFFF, B(false, kOne - 1023, 0xFFFFFFFFFFFFF000), kNone},
    {"-inf", 0xFFF0000000000000, kMinusInf, kNone},
    {"quiet NaN keeps its payload", 0x7FF8000000000123, B(false, kAll, 0xC000000000091800), kNone},
    {"signalling NaN is quieted", 0xFFF0000000000001, B(true, kAll, 0xC000000000000800), kInv},
};

TEST(ExtendedFormat, DoublesConvertExactly)
{
    for (const DoubleCase& c : kFromDoubleCases) {
        ExtendedFlags = 0;
        const Extended got(std::bit_cast<double>(c.bits));
        EXPECT_TRUE(SameBits(got, c.want)) << c.name << ": got " << FieldsOf(got) << ", want " << FieldsOf(c.want);
        EXPECT_EQ(ExtendedFlags, c.flags) << c.name;
    }
}

// Eleven bits are dropped from a normal result, so the last kept bit is 0x800 and a tie is 0x400.
// kTop | 0x400 falls back to the even 1, kTop | 0xC00 goes up to the even neighbour, and 0x401 is
// past the tie. At the top, 0x...FBFF still gives the largest double, while 0x...FC00 ties with an
// odd neighbour and overflows. NaN payloads are cut, not rounded: 0x91FFF >> 11 is 0x123. A
// payload lost entirely still leaves a NaN, because the quiet bit is set.
const DoubleCase kToDoubleCases[] = {
    {"1", 0x3FF0000000000000, kPlusOne, kNone},
    {"1 + 2^-53 ties to 1", 0x3FF0000000000000, B(false, kOne, kTop | 0x400), kNone},
    {"1 + 3 * 2^-53 ties up", 0x3FF0000000000002, B(false, kOne, kTop | 0xC00), kNone},
    {"above the tie", 0x3FF0000000000001, B(false, kOne, kTop | 0x401), kNone},
    {"carry into the next binade", 0x4000000000000000, kBelowTwo, kNone},
    {"largest double", 0x7FEFFFFFFFFFFFFF, B(false, kOne + 1023, 0xFFFFFFFFFFFFFBFF), kNone},
    {"half an ulp above the largest double", 0x7FF0000000000000, B(false, kOne + 1023, 0xFFFFFFFFFFFFFC00), kOvf},
    {"beyond the double range", 0xFFF0000000000000, B(true, kOne + 1024, kTop), kOvf},
    {"largest finite", 0x7FF0000000000000, kMax, kOvf},
    {"smallest normal double", 0x0010000000000000, B(false, kOne - 1022, kTop), kNone},
    {"largest denormal rounds to normal", 0x0010000000000000, B(false, kOne - 1023, kAllOnes), kNone},
    {"smallest denormal double", 0x0000000000000001, B(false, kOne - 1074, kTop), kNone},
    {"half the smallest denormal ties to 0", 0x0000000000000000, B(false, kOne - 1075, kTop), kNone},
    {"above half the smallest denormal", 0x8000000000000001, B(true, kOne - 1075, kTop | 1), kNone},
    {"one and a half denormals tie to two", 0x0000000000000002, B(false, kOne - 1074, 0xC000000000000000), kNone},
    {"an extended denormal is 0", 0x8000000000000000, B(true, 0, 5), kNone},
    {"-0", 0x8000000000000000, kMinusZero, kNone},
    {"inf", 0x7FF0000000000000, kPlusInf, kNone},
    {"quiet NaN keeps the top of its payload", 0xFFF8000000000123, B(true, kAll, 0xC000000000091FFF), kNone},
    {"signalling NaN is quieted", 0x7FF8000000000000, B(false, kAll, 0x8000000000000001), kInv},
    {"unnormal gives the indefinite", 0xFFF8000000000000, kUnnormal, kInv},
};

TEST(ExtendedFormat, ToDoubleRoundsOnceToTheDoubleRange)
{
    for (const DoubleCase& c : kToDoubleCases) {
        ExtendedFlags = 0;
        // Here want is the operand. The result is compared as an integer, since a NaN would fail a
        // comparison of doubles and -0 would pass for +0.
        const std::uint64_t got = std::bit_cast<std::uint64_t>(ToDouble(c.want));
        EXPECT_EQ(got, c.bits) << c.name << std::hex << ": got " << got;
        EXPECT_EQ(ExtendedFlags, c.flags) << c.name;
    }
}

// The exponent alone does not decide: NaNs and infinities share kAll and differ in the fraction
// bits.
TEST(ExtendedFormat, ClassifiesNaNsAndInfinities)
{
    EXPECT_TRUE(IsNaN(kQNaN));
    EXPECT_TRUE(IsNaN(kSNaN));
    EXPECT_TRUE(IsNaN(kIndefinite));
    EXPECT_FALSE(IsNaN(kPlusInf));
    // All ones in the significand, but an exponent one short of kAll, so neither predicate may go
    // by the significand alone.
    EXPECT_FALSE(IsNaN(kMax));
    EXPECT_TRUE(IsInfinite(kMinusInf));
    // The fraction is zero as in an infinity, but the integer bit is missing, so that bit has to
    // be tested as well.
    EXPECT_FALSE(IsInfinite(kPseudoInf));
    EXPECT_FALSE(IsInfinite(kQNaN));
    EXPECT_FALSE(IsInfinite(kMax));
}

}  // namespace
