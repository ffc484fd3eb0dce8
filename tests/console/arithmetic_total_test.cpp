// Every operation of the arithmetic and every math function returns for
// every class of encoding, odd ones included, and never gives an encoding
// that the unit refuses or a pseudo-denormal: an operand it refuses gives
// the real indefinite with the invalid flag. Each row (one first operand,
// against every second one) is a test of its own, which CTest stops after
// a time bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "extended.h"
#include "extended_fields.h"
#include "extended_parts.h"
#include "xmath.h"

namespace {

using extended_parts::Kind;

// Zeros, denormals, pseudo-denormals, normals, unnormals, infinities,
// pseudo-infinities, quiet and signalling NaNs and pseudo-NaNs, both signs.
std::vector<Extended> Encodings()
{
    const std::uint16_t exponents[] = {0, 1, 0x3FFF, 0x400C, 0x7FFE, 0x7FFF};
    const std::uint64_t significands[] = {0,
                                          1,
                                          0x4000000000000000,
                                          0x7FFFFFFFFFFFFFFF,
                                          0x8000000000000000,
                                          0xC000000000000001,
                                          0xFFFFFFFFFFFFFFFF};
    std::vector<Extended> all;
    for (bool sign : {false, true})
        for (std::uint16_t exponent : exponents)
            for (std::uint64_t significand : significands)
                all.push_back(Extended::Bits(sign, exponent, significand));
    return all;
}

bool Refused(Extended x)
{
    return extended_parts::Unpack(x).kind == Kind::kUnsupported;
}

// What every result must be: an encoding the unit takes, in its canonical
// form (a zero exponent has no integer bit).
void ExpectSupported(Extended result, const std::string& what)
{
    EXPECT_FALSE(Refused(result)) << what << " gives " << FieldsOf(result);
    EXPECT_FALSE(result.exponent == 0 && (result.significand & Extended::kIntegerBit) != 0)
        << what << " gives " << FieldsOf(result);
}

class TotalArithmetic : public testing::TestWithParam<Extended> {};

TEST_P(TotalArithmetic, EveryOperationReturnsASupportedEncoding)
{
    const Extended a = GetParam();
    const Extended indefinite = extended_parts::kIndefinite;
    using Binary = Extended (*)(Extended, Extended);
    const struct {
        const char* name;
        Binary f;
    } binaries[] = {
        {"+", [](Extended x, Extended y) { return x + y; }},
        {"-", [](Extended x, Extended y) { return x - y; }},
        {"*", [](Extended x, Extended y) { return x * y; }},
        {"/", [](Extended x, Extended y) { return x / y; }},
    };
    for (Extended b : Encodings()) {
        for (const auto& op : binaries) {
            ExtendedFlags = 0;
            const Extended result = op.f(a, b);
            const std::string what = FieldsOf(a) + " " + op.name + " " + FieldsOf(b);
            ExpectSupported(result, what);
            if (Refused(a) || Refused(b)) {
                EXPECT_TRUE(SameBits(result, indefinite)) << what << " gives " << FieldsOf(result);
                EXPECT_NE(ExtendedFlags & fpflag::kInvalid, 0u) << what;
            }
        }
        ExtendedFlags = 0;
        const bool ordered = a < b || a > b || a <= b || a >= b;
        const bool equal = a == b;
        if (Refused(a) || Refused(b)) {
            EXPECT_FALSE(ordered || equal) << FieldsOf(a) << " against " << FieldsOf(b);
            EXPECT_TRUE(a != b);
        }
    }
    using Unary = Extended (*)(Extended);
    const struct {
        const char* name;
        Unary f;
    } unaries[] = {{"Sin", Sin}, {"Cos", Cos}, {"Exp", Exp}, {"Ln", Ln}};
    for (const auto& f : unaries) {
        ExtendedFlags = 0;
        const Extended result = f.f(a);
        ExpectSupported(result, std::string(f.name) + " of " + FieldsOf(a));
        if (Refused(a)) {
            EXPECT_TRUE(SameBits(result, indefinite)) << f.name << " of " << FieldsOf(a);
        }
    }
    ExtendedFlags = 0;
    const double stored = ToDouble(a);
    EXPECT_EQ(stored != stored, IsNaN(a)) << FieldsOf(a);
    ExtendedFlags = 0;
}

INSTANTIATE_TEST_SUITE_P(Encodings, TotalArithmetic, testing::ValuesIn(Encodings()),
                         [](const testing::TestParamInfo<Extended>& info) { return std::to_string(info.index); });

}  // namespace
