/*
 * Checks the conversions of a token to a real and to a 32-bit integer over tables of spellings:
 * which are accepted, what value they give and which are refused. Real results are compared with
 * exact constants, with other spellings of the same number and, where MPFR is available, bit for
 * bit with an oracle. Tests that look at ExtendedFlags clear it before each conversion, because
 * flags accumulate and would otherwise tell of earlier tokens. Without MPFR the two oracle tests
 * are replaced by skipped ones of the same name, so the list of tests stays the same.
 */
#include "tokens.h"

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mpfr_oracle.h"

namespace {

// The integer bit must be set: with it clear, this exponent would give a pseudo-infinity.
const Extended kInf = Extended::Bits(false, Extended::kExponentAll, Extended::kIntegerBit);

// The conversion must never raise the faults that would end a program.
void ExpectNoFault(const std::string& token)
{
    // Only these two flags are tested, as overflow and inexact results are normal outcomes of a
    // conversion.
    EXPECT_EQ(ExtendedFlags & (fpflag::kInvalid | fpflag::kZeroDivide), 0u) << token;
}

TEST(ConvertReal, AcceptsEveryFormOfTheGrammar)
{
    struct Case {
        const char* token;
        double value;
    };
    // A point or an exponent with digits is enough for a valid token, and the missing mantissa
    // counts as 0, as in "." and "E5". Every value in the table is exact as a double, so the
    // comparison with == needs no tolerance.
    const Case cases[] = {
        {"12.5", 12.5},   {"+12.5", 12.5},    {".5", 0.5},    {"5.", 5.0},   {"1e3", 1000.0},
        {"1E+3", 1000.0}, {"-2.5e-1", -0.25}, {".", 0.0},     {"E5", 0.0},   {"+.", 0.0},
        {"-E5", 0.0},     {"e-3", 0.0},       {"0", 0.0},     {"-0e5", 0.0}, {"000.000", 0.0},
        {"1.e2", 100.0},  {".25E1", 2.5},     {"-.5", -0.5},  {"007", 7.0},  {"25e-2", 0.25},
        {"1e0", 1.0},     {"1e-0", 1.0},      {"1e007", 1e7},
    };
    for (const Case& c : cases) {
        RealToken t = ConvertReal(c.token);
        EXPECT_TRUE(t.valid) << c.token;
        EXPECT_TRUE(t.value == Extended(c.value)) << c.token << ": " << FieldsOf(t.value);
    }
}

TEST(ConvertReal, RejectsAnythingElse)
{
    // Blanks and tabs make a token invalid at either end, so the caller has to cut the token out
    // of its line first. An exponent mark needs at least one digit after it, and a sign alone is
    // not a number.
    const char* cases[] = {
        "",    "1,5", "abc", "+",     "-",  "1e",   "1e+",   "1.5.3", "0x10", "INF",   "NAN",
        "inf", "nan", "E",   "e+",    "+E", "..",   "1e5.0", "1e--5", "++1",  "+-1",   "1 ",
        " 1",  "1 2", "1d5", "1E5E5", "5-", "1e5e", "$10",   "1.5f",  "\t1",  "1e+-5",
    };
    for (const char* token : cases)
        EXPECT_FALSE(ConvertReal(token).valid) << '"' << token << '"';
}

#if LABS_HAVE_MPFR

// Up to 19 digits the mantissa is exact, and the power always is, so the
// single multiplication or division must round exactly as MPFR does.
TEST(ConvertReal, ShortTokensAreCorrectlyRounded)
{
    // 19 digits are the limit because 9999999999999999999 is still below 2^64 and fits the
    // significand. Some neighbours stand on either side of a limit: 1.189731495357231765e4932 is
    // finite and the same ending in 766 overflows, while 1.8225997659412373e-4951 is just under
    // half the least denormal and the one ending in 374 just over it.
    const char* cases[] = {
        "0.1",
        "3.14159",
        "123456789012345678.9",
        "1e27",
        "1e-27",
        "2.1",
        "-2.1",
        "0.3333333333333333333",
        "9999999999999999999",
        "9999999999999999999e27",
        "1234567890123456789e27",
        "1234567890.123456789e-18",
        "7e-27",
        "6.02214076e23",
        "1.602176634e-19",
        "299792458",
        "12345.6789e-20",
        "0.000000000000000000000000001",
        "-98765.4321E+12",
        // Beyond 10^27 and into the denormals, still one rounding.
        "1e28",
        "-3461980000000e27",
        "1e4932",
        "1.189731495357231765e4932",
        "1.189731495357231766e4932",
        "1e-4000",
        "1e-4932",
        "1e-4940",
        "3.6451995318824746e-4951",
        "1.8225997659412373e-4951",
        "1.8225997659412374e-4951",
        "5.4677992978237119e-4951",
        "9999999999999999999e-4970",
        "2.5e-4951",
    };
    for (const char* token : cases) {
        ExtendedFlags = 0;
        RealToken t = ConvertReal(token);
        ExpectNoFault(token);
        EXPECT_TRUE(t.valid) << token;
        const Extended want = oracle::DecimalValue(token);
        // Comparing bits also tells -0 from 0, which == would not.
        EXPECT_TRUE(SameBits(t.value, want)) << token << ": " << FieldsOf(t.value) << ", want " << FieldsOf(want);
    }
}

#else

TEST(ConvertReal, ShortTokensAreCorrectlyRounded)
{
    GTEST_SKIP() << "MPFR not found: the tokens are not checked against it";
}

#endif

// The exact power makes every spelling of one number one value, also where
// 10^k is not a value of the format and where the result is a denormal.
TEST(ConvertReal, EverySpellingOfANumberGivesOneValue)
{
    // Each spelling has at most 19 significant digits, so its mantissa is exact and only the
    // scaling rounds. For example, -346198e34 and -34.6198e38 both stand for -3.46198e39.
    const std::vector<std::vector<std::string>> spellings = {
        {"-3461980000000e27", "-346198e34", "-34.6198e38", "-.0000346198e44", "-3461980000000000000e21"},
        {"1e-1", "0.1", "10000000000e-11", ".00000000001e10", "1000000000000000000e-19"},
        {"123456789e4900", "1234567890000e4896", "12.3456789e4907", "1234567890000000000e4890"},
        {"7e-4950", "70e-4951", "0.7e-4949", "7000000000000000000e-4968"},
        {"1e-4945", "1000e-4948", ".0001e-4941", "1000000000000000000e-4963"},
        {"2.2e-300", "22e-301", "2200000000000000000e-318"},
    };
    for (const std::vector<std::string>& names : spellings) {
        // The first spelling serves as the reference, so this test shows agreement among the
        // spellings and not that the shared value is right.
        const RealToken first = ConvertReal(names[0]);
        for (const std::string& token : names) {
            const RealToken t = ConvertReal(token);
            EXPECT_TRUE(t.valid) << token;
            EXPECT_TRUE(SameBits(t.value, first.value))
                << token << ": " << FieldsOf(t.value) << ", " << names[0] << ": " << FieldsOf(first.value);
        }
    }
}

TEST(ConvertReal, ExtremeExponentsSaturate)
{
    struct Case {
        const char* token;
        Extended value;
    };
    // The number decides, not its written exponent: 10e4932 is infinite although 1e4932 is not.
    // 1e-4952 is less than half the least denormal, about 3.6e-4951, and becomes 0. A zero
    // mantissa gives 0 however large the exponent, even one too long for an integer type.
    const Case cases[] = {
        {"1e5000", kInf},
        {"-1e5000", -kInf},
        {"1e4933", kInf},
        {"10e4932", kInf},
        {"-100e4931", -kInf},
        {"1e99999999999999999999", kInf},
        {"-1e99999999999999999999", -kInf},
        {"1e-5000", 0.0},
        {"1e-4952", 0.0},
        {"-1e-5016", 0.0},
        {"1e-99999999999999999999", 0.0},
        {"0e99999", 0.0},
        {"0e-99999", 0.0},
        {"0.0e99999999999999999999", 0.0},
        {"-.0E99999999999999999999", 0.0},
        {"9999999999999999999999999999999999999999999999999999999999e-5015", 0.0},
    };
    for (const Case& c : cases) {
        ExtendedFlags = 0;
        RealToken t = ConvertReal(c.token);
        ExpectNoFault(c.token);
        EXPECT_TRUE(t.valid) << c.token;
        // With == a negative zero equals 0.0, so the sign of a vanished value is not checked here.
        EXPECT_TRUE(t.value == c.value) << c.token << ": " << FieldsOf(t.value);
        // Only a value beyond the range raises the overflow flag.
        EXPECT_EQ((ExtendedFlags & fpflag::kOverflow) != 0, IsInfinite(c.value)) << c.token;
    }
}

#if LABS_HAVE_MPFR

// Beyond 19 digits each step of the accumulation may round; the model
// rounds at the same steps, so the values must agree bit for bit.
TEST(ConvertReal, LongMantissasAndTheRangeLimitsFollowTheModel)
{
    // The rows built from repeated digits are 64 characters long, the most that a real read passes
    // on. The last row is the largest finite value written with 21 digits.
    const std::string cases[] = {
        "1e400",
        "-1e400",
        "1e4932",
        "0.1e4933",
        "1.18e4932",
        "1e-4000",
        "1e-4932",
        "1e-4940",
        "1e-4950",
        "1234567890123456789012345678901234567890123456789012345678901234",
        "-" + std::string(63, '9'),
        "0." + std::string(61, '0') + "1",
        std::string(63, '0') + "1",
        "1234567890123456789012345678901234567890123456789012345678e-5000",
        "3.14159265358979323846264338327950288419716939937510582097494459",
        "12345678901234567890e-4960",
        "-98765432109876543210987654321e4900",
        "1.18973149535723176502e4932",
    };
    for (const std::string& token : cases) {
        ExtendedFlags = 0;
        RealToken t = ConvertReal(token);
        ExpectNoFault(token);
        EXPECT_TRUE(t.valid) << token;
        // All the rows lie inside the range, so neither infinity nor zero may come out, even close
        // to the limits.
        EXPECT_FALSE(IsInfinite(t.value)) << token;
        EXPECT_FALSE(t.value == Extended(0)) << token;
        // TokenValue follows the rounding steps of the accumulation. A value rounded once, as in
        // the test of short tokens, could differ here in the last bit.
        const Extended want = oracle::TokenValue(token);
        EXPECT_TRUE(SameBits(t.value, want)) << token << ": " << FieldsOf(t.value) << ", want " << FieldsOf(want);
    }
    // 1e400 lies beyond the range of a double, so the conversion cannot have passed through one.
    EXPECT_TRUE(ConvertReal("1e400").value > Extended(DBL_MAX));
}

#else

TEST(ConvertReal, LongMantissasAndTheRangeLimitsFollowTheModel)
{
    GTEST_SKIP() << "MPFR not found: the tokens are not checked against the model";
}

#endif

TEST(ConvertInteger, AcceptsDecimalAndHexadecimal)
{
    struct Case {
        const char* token;
        std::int32_t value;
    };
    // Decimal tokens must fit the signed range with their sign, but hexadecimal ones may fill all
    // 32 bits and are read as two's complement. So $FFFFFFFF is -1 and its negation is 1, while
    // $80000000 negated is itself again. Leading zeros do not count toward the size.
    const Case cases[] = {
        {"42", 42},
        {"+7", 7},
        {"007", 7},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"0", 0},
        {"-0", 0},
        {"00000000000000000000000000000042", 42},
        {"-0000000000000000000000000000042", -42},
        {"$1F", 31},
        {"0x1F", 31},
        {"x1F", 31},
        {"X1f", 31},
        {"0X1f", 31},
        {"+$1F", 31},
        {"-x1F", -31},
        {"$FFFFFFFF", -1},
        {"-$10", -16},
        {"$7FFFFFFF", INT32_MAX},
        {"$80000000", INT32_MIN},
        {"-$80000000", INT32_MIN},
        {"-$FFFFFFFF", 1},
        {"$abcdef", 0xABCDEF},
        {"0x0", 0},
        {"$000000000000000000000000000FFFF", 0xFFFF},
    };
    for (const Case& c : cases) {
        IntegerToken t = ConvertInteger(c.token);
        EXPECT_TRUE(t.valid) << c.token;
        EXPECT_EQ(t.value, c.value) << c.token;
    }
}

TEST(ConvertInteger, RejectsAnythingElse)
{
    // 4294967296 and 18446744073709551616 are 2^32 and 2^64, which would wrap to 0 in a 32-bit or
    // 64-bit accumulator, so overflow must be noticed while digits are added. A sign belongs
    // before the hexadecimal prefix, and only a single zero may precede the x.
    const char* cases[] = {
        "2147483648",
        "-2147483649",
        "4294967296",
        "18446744073709551616",
        "99999999999999999999999999999999",
        "1.0",
        "1e3",
        "12a",
        "$",
        "0x",
        "x",
        "-$",
        "--5",
        "+-5",
        "1 2",
        " 1",
        "1 ",
        "",
        "+",
        "-",
        "$100000000",
        "$10000000000000000",
        "0x1G",
        "$1g",
        "$-1",
        "0x+1",
        "$$1",
        "00x1",
        "1x",
        "0x10.",
        "$1F ",
    };
    for (const char* token : cases)
        EXPECT_FALSE(ConvertInteger(token).valid) << '"' << token << '"';
}

// A token is a view: conversion stops at its size, whatever bytes follow it.
TEST(Tokens, EndAtTheSizeOfTheView)
{
    // The view holds "12." and the 5 behind it must not count. In the next line "1e" lacks its
    // exponent digits, although a 5 follows in memory.
    EXPECT_TRUE(ConvertReal(std::string_view("12.5", 3)).value == Extended(12));
    EXPECT_FALSE(ConvertReal(std::string_view("1e5", 2)).valid);
    EXPECT_EQ(ConvertInteger(std::string_view("12345", 2)).value, 12);
    EXPECT_FALSE(ConvertInteger(std::string_view("0x1", 2)).valid);
}

}  // namespace
