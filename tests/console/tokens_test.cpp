#include "tokens.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();

long double Strtold(const std::string& token)
{
    return std::strtold(token.c_str(), nullptr);
}

// The conversion must never raise the faults that would end a program.
void ExpectNoFault(const std::string& token)
{
    EXPECT_FALSE(std::fetestexcept(FE_INVALID)) << token;
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO)) << token;
}

TEST(ConvertReal, AcceptsEveryFormOfTheGrammar)
{
    struct Case {
        const char* token;
        long double value;
    };
    const Case cases[] = {
        {"12.5", 12.5L},   {"+12.5", 12.5L}, {".5", 0.5L},     {"5.", 5.0L},
        {"1e3", 1000.0L},  {"1E+3", 1000.0L}, {"-2.5e-1", -0.25L},
        {".", 0.0L},       {"E5", 0.0L},     {"+.", 0.0L},     {"-E5", 0.0L},
        {"e-3", 0.0L},     {"0", 0.0L},      {"-0e5", 0.0L},   {"000.000", 0.0L},
        {"1.e2", 100.0L},  {".25E1", 2.5L},  {"-.5", -0.5L},   {"007", 7.0L},
        {"25e-2", 0.25L},  {"1e0", 1.0L},    {"1e-0", 1.0L},   {"1e007", 1e7L},
    };
    for (const Case& c : cases) {
        RealToken t = ConvertReal(c.token);
        EXPECT_TRUE(t.valid) << c.token;
        EXPECT_EQ(t.value, c.value) << c.token;
    }
}

TEST(ConvertReal, RejectsAnythingElse)
{
    const char* cases[] = {
        "",     "1,5",  "abc", "+",   "-",    "1e",   "1e+",  "1.5.3", "0x10", "INF",
        "NAN",  "inf",  "nan", "E",   "e+",   "+E",   "..",   "1e5.0", "1e--5", "++1",
        "+-1",  "1 ",   " 1",  "1 2", "1d5",  "1E5E5", "5-",  "1e5e",  "$10",  "1.5f",
        "\t1",  "1e+-5",
    };
    for (const char* token : cases)
        EXPECT_FALSE(ConvertReal(token).valid) << '"' << token << '"';
}

// Up to 19 digits the mantissa is exact, and so is 10^k up to k = 27, so
// the single multiplication or division must round exactly as strtold does.
TEST(ConvertReal, ShortTokensAreCorrectlyRounded)
{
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
    };
    for (const char* token : cases) {
        RealToken t = ConvertReal(token);
        EXPECT_TRUE(t.valid) << token;
        EXPECT_EQ(t.value, Strtold(token)) << token;
    }
}

TEST(ConvertReal, ExtremeExponentsSaturate)
{
    struct Case {
        const char* token;
        long double value;
    };
    const Case cases[] = {
        {"1e5000", kInf},
        {"-1e5000", -kInf},
        {"1e4933", kInf},
        {"10e4932", kInf},
        {"-100e4931", -kInf},
        {"1e99999999999999999999", kInf},
        {"-1e99999999999999999999", -kInf},
        {"1e-5000", 0.0L},
        {"1e-4952", 0.0L},
        {"-1e-5016", 0.0L},
        {"1e-99999999999999999999", 0.0L},
        {"0e99999", 0.0L},
        {"0e-99999", 0.0L},
        {"0.0e99999999999999999999", 0.0L},
        {"-.0E99999999999999999999", 0.0L},
        {"9999999999999999999999999999999999999999999999999999999999e-5015", 0.0L},
    };
    for (const Case& c : cases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        RealToken t = ConvertReal(c.token);
        ExpectNoFault(c.token);
        EXPECT_TRUE(t.valid) << c.token;
        EXPECT_EQ(t.value, c.value) << c.token;
    }
}

// Beyond 19 digits or 10^27 each step may round, so these are compared
// with a tolerance well above the accumulated rounding and far below a
// lost digit or a wrong power.
TEST(ConvertReal, LongMantissasAndTheRangeLimitsStayClose)
{
    struct Case {
        std::string token;
        long double relative;
    };
    const Case cases[] = {
        {"1e400", 1e-17L},
        {"-1e400", 1e-17L},
        {"1e4932", 1e-17L},
        {"0.1e4933", 1e-17L},
        {"1.18e4932", 1e-17L},
        {"1e-4000", 1e-17L},
        {"1e-4932", 1e-9L},
        {"1e-4940", 1e-9L},
        {"1e-4950", 0.5L},
        {"1234567890123456789012345678901234567890123456789012345678901234", 1e-17L},
        {"-" + std::string(63, '9'), 1e-17L},
        {"0." + std::string(61, '0') + "1", 1e-17L},
        {std::string(63, '0') + "1", 0.0L},
        {"1234567890123456789012345678901234567890123456789012345678e-5000", 1e-9L},
        {"3.14159265358979323846264338327950288419716939937510582097494459", 1e-17L},
    };
    for (const Case& c : cases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        RealToken t = ConvertReal(c.token);
        ExpectNoFault(c.token);
        long double expected = Strtold(c.token);
        EXPECT_TRUE(t.valid) << c.token;
        EXPECT_TRUE(std::isfinite(t.value)) << c.token;
        EXPECT_NE(t.value, 0.0L) << c.token;
        EXPECT_LE(std::fabs(t.value - expected), c.relative * std::fabs(expected))
            << c.token << ": " << t.value << " against " << expected;
    }
    EXPECT_GT(ConvertReal("1e400").value, static_cast<long double>(DBL_MAX));
}

TEST(ConvertInteger, AcceptsDecimalAndHexadecimal)
{
    struct Case {
        const char* token;
        std::int32_t value;
    };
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
    EXPECT_EQ(ConvertReal(std::string_view("12.5", 3)).value, 12.0L);
    EXPECT_FALSE(ConvertReal(std::string_view("1e5", 2)).valid);
    EXPECT_EQ(ConvertInteger(std::string_view("12345", 2)).value, 12);
    EXPECT_FALSE(ConvertInteger(std::string_view("0x1", 2)).valid);
}

}  // namespace
