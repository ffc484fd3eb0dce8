/*
 * Checks Sin, Cos, Exp and Ln against fixed results, bit for bit, so that no reference library is
 * needed to run it. The table tests build rows of argument, expected result and expected flags and
 * hand them to ExpectCases, which clears the global ExtendedFlags, calls the function and compares
 * both outcomes. The rows go from ordinary values over exact results, faults and NaNs to arguments
 * whose result lies almost halfway between two representable values. The last test has no table:
 * it checks an identity over huge arguments and reads ExtendedFlags without clearing it first, so
 * it relies on ExpectCases leaving the flags at zero.
 */
#include "xmath.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "extended.h"
#include "extended_fields.h"

namespace {

using Function = Extended (*)(Extended);

constexpr std::uint16_t kBias = Extended::kBias;
constexpr std::uint16_t kAll = Extended::kExponentAll;
constexpr std::uint64_t kInteger = Extended::kIntegerBit;

// For a normal number the value is significand / 2^63 * 2^(exponent - kBias), with the integer bit
// stored explicitly. So kBias - 1 with kInteger alone is 0.5, and kBias + 1 with
// 0xC90FDAA22168C235 is 1.5707... * 2, which is pi. An exponent field of 0 has the scale of field
// 1.
Extended Bits(bool sign, std::uint16_t exponent, std::uint64_t significand)
{
    return Extended::Bits(sign, exponent, significand);
}

const Extended kOne = Bits(false, kBias, kInteger);
const Extended kInfinity = Bits(false, kAll, kInteger);
// The negative quiet NaN with no payload, which the rows expect as the result of every invalid
// operation that did not start from a NaN.
const Extended kIndefinite = Bits(true, kAll, 0xC000000000000000);
const Extended kQuietNaN = Bits(false, kAll, 0xC000000000001234);
// Bit 62 is clear, which makes it signalling; the payload 0x1234 must stay nonzero and survive
// quieting, so that the result can be told from kIndefinite.
const Extended kSignallingNaN = Bits(true, kAll, 0x8000000000001234);
const Extended kPi = Bits(false, kBias + 1, 0xC90FDAA22168C235);
const Extended kE = Bits(false, kBias + 1, 0xADF85458A2BB4A9B);

struct Case {
    const char* name;
    Function f;
    Extended x;
    Extended want;  // the correctly rounded result, bit for bit
    // The complete set of flags expected, compared for equality. Rows with a rounded result also
    // have 0 here: inexactness is not reported.
    unsigned flags;
};

// Runs each row by itself. The checks are EXPECT, not ASSERT, so one wrong row does not hide those
// after it.
void ExpectCases(const Case* cases, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        // Cleared for every row, so that a fault in one does not count against the next, nor do
        // any flags raised while the caller computed its table.
        ExtendedFlags = 0;
        Extended got = c.f(c.x);
        // Compares the fields and not the values: as numbers, a NaN would differ from itself and
        // -0 would equal +0, and the rows need both told apart exactly.
        EXPECT_EQ(FieldsOf(got), FieldsOf(c.want)) << c.name;
        EXPECT_EQ(ExtendedFlags, c.flags) << c.name;
    }
    // The last row may have raised a flag on purpose, and HugeArgumentsAreReducedExactly expects
    // none without clearing them itself.
    ExtendedFlags = 0;
}

// The values the first tests of the x87 versions checked to 1e-18 or so,
// now to the bit.
TEST(ExtendedMath, AgreesWithKnownValues)
{
    const Case cases[] = {
        {"sin pi/6", Sin, kPi / Extended(6), Bits(false, kBias - 1, kInteger), 0},         // 0.5
        {"sin -pi/2", Sin, -(kPi / Extended(2)), Bits(true, kBias, kInteger), 0},          // -1
        {"sin 1000", Sin, Extended(1000), Bits(false, kBias - 1, 0xD3AE60A851035AC9), 0},  // 0.82687954053200256023
        {"cos 6", Cos, Extended(6), Bits(false, kBias - 1, 0xF5CDB84BC117ABD7), 0},  // 0.96017028665036602053
        {"cos 7", Cos, Extended(7), Bits(false, kBias - 1, 0xC0FFBCF6C900BAB0), 0},
        {"exp 1", Exp, Extended(1), kE, 0},
        {"exp -1", Exp, Extended(-1), Bits(false, kBias - 2, 0xBC5AB1B16779BE35), 0},
        {"exp 700", Exp, Extended(700), Bits(false, 0x43F0, 0xECA2EFA7C7647118), 0},  // 1.0142320547350045094e304
        {"ln e", Ln, kE, kOne, 0},
        {"ln 5", Ln, Extended(5), Bits(false, kBias, 0xCE020FBF6C699B58), 0},
        {"ln 11", Ln, Extended(11), Bits(false, kBias + 1, 0x99771DBBF9BA5DBE), 0},  // 2.39789527279837054409
    };
    ExpectCases(cases, std::size(cases));
}

// Results that need no rounding. The sign of a zero matters here: Sin keeps it, Exp and Cos give 1
// for either, and Ln of 1 is +0.
TEST(ExtendedMath, ExactResults)
{
    const Case cases[] = {
        {"exp +0", Exp, Bits(false, 0, 0), kOne, 0},
        {"exp -0", Exp, Bits(true, 0, 0), kOne, 0},
        {"ln 1", Ln, kOne, Bits(false, 0, 0), 0},
        {"sin +0", Sin, Bits(false, 0, 0), Bits(false, 0, 0), 0},
        {"sin -0", Sin, Bits(true, 0, 0), Bits(true, 0, 0), 0},
        {"cos +0", Cos, Bits(false, 0, 0), kOne, 0},
        {"cos -0", Cos, Bits(true, 0, 0), kOne, 0},
        {"exp +inf", Exp, kInfinity, kInfinity, 0},
        {"exp -inf", Exp, -kInfinity, Bits(false, 0, 0), 0},
        {"ln +inf", Ln, kInfinity, kInfinity, 0},
    };
    ExpectCases(cases, std::size(cases));
}

// The faults as the x87 unit gives them with its exceptions masked.
TEST(ExtendedMath, FaultsRaiseTheFlagsOfTheUnit)
{
    // The Exp rows stand on both sides of each limit. The largest finite value has the logarithm
    // 11356.52..., so 11356.5 is finite and 11357 overflows. The least normal, 2^-16382, has
    // -11355.137..., so -11355.1 still gives exponent field 1 and -11355.5 a denormal; below about
    // -11399.5 the result rounds to 0, without a flag. The argument -11355.1 is given as bits
    // because a double literal would hold it less precisely.
    const Case cases[] = {
        {"exp 1e5 overflows", Exp, Extended(1e5), kInfinity, fpflag::kOverflow},
        {"exp 11357 overflows", Exp, Extended(11357), kInfinity, fpflag::kOverflow},
        {"exp 1e300 overflows", Exp, Extended(1e300), kInfinity, fpflag::kOverflow},
        {"exp 11356.5 is finite", Exp, Extended(11356.5), Bits(false, 0x7FFE, 0xFA13DBA329DD768D), 0},
        {"exp -11355.1 is the least binade", Exp, Bits(true, 0x400C, 0xB16C666666666666),
         Bits(false, 1, 0x84D6EE62A0C36BD8), 0},
        {"exp -11355.5 is a denormal", Exp, Extended(-11355.5), Bits(false, 0, 0x590B8716326FA3C1), 0},
        {"exp -11400 underflows to 0", Exp, Extended(-11400), Bits(false, 0, 0), 0},
        {"exp -20000 underflows to 0", Exp, Extended(-20000), Bits(false, 0, 0), 0},
        {"ln +0", Ln, Bits(false, 0, 0), -kInfinity, fpflag::kZeroDivide},
        {"ln -0", Ln, Bits(true, 0, 0), -kInfinity, fpflag::kZeroDivide},
        {"ln -1", Ln, Extended(-1), kIndefinite, fpflag::kInvalid},
        {"ln -inf", Ln, -kInfinity, kIndefinite, fpflag::kInvalid},
        {"ln of a negative denormal", Ln, Bits(true, 0, 1), kIndefinite, fpflag::kInvalid},
        {"sin +inf", Sin, kInfinity, kIndefinite, fpflag::kInvalid},
        {"sin -inf", Sin, -kInfinity, kIndefinite, fpflag::kInvalid},
        {"cos +inf", Cos, kInfinity, kIndefinite, fpflag::kInvalid},
        {"cos -inf", Cos, -kInfinity, kIndefinite, fpflag::kInvalid},
    };
    ExpectCases(cases, std::size(cases));
}

// A quiet NaN is the result as it is, a signalling one is quieted with the
// invalid flag, before any other test of the argument; encodings the unit
// rejects are invalid operands.
TEST(ExtendedMath, NaNsPropagateAndUnsupportedEncodingsAreInvalid)
{
    // The signalling NaN with bit 62 set: 0x8000000000001234 becomes 0xC000000000001234, sign and
    // payload kept.
    const Extended quieted = Bits(true, kAll, 0xC000000000001234);
    // A nonzero exponent field with the integer bit clear. The two encodings after it have that
    // bit clear under the all-ones exponent.
    const Extended unnormal = Bits(false, kBias, 0x4000000000000000);
    const Extended pseudo_infinity = Bits(false, kAll, 0);
    const Extended pseudo_nan = Bits(false, kAll, 0x4000000000000001);
    for (Function f : {Sin, Cos, Exp, Ln}) {
        // The negative NaN row matters most for Ln, which must return it as it is and not treat it
        // as a negative argument. An indefinite passed in and one produced by a rejected encoding
        // have the same bits; only the flags column separates them.
        const Case cases[] = {
            {"quiet NaN", f, kQuietNaN, kQuietNaN, 0},
            {"negative quiet NaN", f, -kQuietNaN, -kQuietNaN, 0},
            {"signalling NaN", f, kSignallingNaN, quieted, fpflag::kInvalid},
            {"indefinite", f, kIndefinite, kIndefinite, 0},
            {"unnormal", f, unnormal, kIndefinite, fpflag::kInvalid},
            {"pseudo-infinity", f, pseudo_infinity, kIndefinite, fpflag::kInvalid},
            {"pseudo-NaN", f, pseudo_nan, kIndefinite, fpflag::kInvalid},
        };
        ExpectCases(cases, std::size(cases));
    }
}

// Values that lie next to a midpoint by the next term of their series only,
// the extremes of the format, and a pseudo-denormal, which the unit reads
// as the denormal of the same value.
TEST(ExtendedMath, HardAndExtremeArguments)
{
    // The omitted term decides the rounding. For ln(1 + u) with u = 6 * 2^-63, an ulp of the
    // result is 2^-124 and u^2/2 is 9 * 2^-125, or 4.5 ulp. So u - u^2/2 is 0xC000000000000000
    // less 4.5, a midpoint; the positive u^3/3 lifts it slightly, and the result is
    // 0xC000000000000000 less 4.
    const Case cases[] = {
        {"exp 2^-64 = 1 + 2^-64 + 2^-129: above the midpoint", Exp, Bits(false, kBias - 64, kInteger),
         Bits(false, kBias, kInteger + 1), 0},
        {"exp 1.5 2^-64", Exp, Bits(false, kBias - 64, 0xC000000000000000), Bits(false, kBias, kInteger + 1), 0},
        {"exp -2^-65 = 1 - 2^-65 + 2^-131: above the midpoint", Exp, Bits(true, kBias - 65, kInteger), kOne, 0},
        {"exp of the least denormal", Exp, Bits(false, 0, 1), kOne, 0},
        {"cos 2^-32 = 1 - 2^-65 + 2^-133.6: above the midpoint", Cos, Bits(false, kBias - 32, kInteger), kOne, 0},
        {"ln(1 + 6 2^-63), u - u^2/2 a midpoint", Ln, Bits(false, kBias, kInteger + 6),
         Bits(false, kBias - 61, 0xBFFFFFFFFFFFFFFC), 0},
        {"ln(1 + 2^-63)", Ln, Bits(false, kBias, kInteger + 1), Bits(false, kBias - 64, 0xFFFFFFFFFFFFFFFF), 0},
        {"ln(1 - 2^-64)", Ln, Bits(false, kBias - 1, 0xFFFFFFFFFFFFFFFF), Bits(true, kBias - 64, kInteger), 0},
        {"ln of the least denormal", Ln, Bits(false, 0, 1), Bits(true, 0x400C, 0xB21B38B6AA03736C), 0},
        {"ln of the largest value", Ln, Bits(false, 0x7FFE, ~0ull), Bits(false, 0x400C, 0xB17217F7D1CF79AC), 0},
        {"sin of a denormal", Sin, Bits(true, 0, 5), Bits(true, 0, 5), 0},
        {"sin of a pseudo-denormal", Sin, Bits(false, 0, kInteger + 5), Bits(false, 1, kInteger + 5), 0},
        {"sin of the largest value", Sin, Bits(false, 0x7FFE, ~0ull), Bits(false, kBias - 1, 0xFDFD9D4B6D0E5F7C), 0},
        {"cos of the largest value", Cos, Bits(false, 0x7FFE, ~0ull), Bits(true, kBias - 3, 0x800BBD0061D4F543), 0},
        {"sin 2^70, beyond the unit's own reduction", Sin, Bits(false, kBias + 70, kInteger),
         Bits(true, kBias - 1, 0xFF88AF6FF6098C83), 0},
        {"cos 2^70", Cos, Bits(false, kBias + 70, kInteger), Bits(false, kBias - 5, 0xF70CB40E23EE08AA), 0},
    };
    ExpectCases(cases, std::size(cases));
}

// The arguments nearest to a midpoint that a long search found (within
// 2^-34 ulp; XmathMpfr.ArgumentsFoundNearMidpointsByTaylorSteps with
// XMATH_MPFR_COUNT=20000000), with MPFR's results: here for the builds
// without MPFR, the cross builds among them.
TEST(ExtendedMath, ArgumentsNearestToMidpoints)
{
    // The distance noted on a row tells how precise the evaluation must be: 1.38e-11 ulp is about
    // 2^-36, so the result has to be known some 36 bits beyond its last one before it can be
    // rounded the right way.
    const Case cases[] = {
        {"exp near a midpoint", Exp, Bits(false, 0x4004, 0xE60FEBDC3B504B5F),
         Bits(false, 0x4051, 0xFC05323C79A1B995), 0},  // 1.38e-11 ulp
        {"exp near a midpoint", Exp, Bits(false, 0x4004, 0xE8205368E9EC2188),
         Bits(false, 0x4052, 0xD31C5459021177DE), 0},  // 1.64e-11 ulp
        {"exp near a midpoint", Exp, Bits(false, 0x4005, 0xA4331D0A43E801E9),
         Bits(false, 0x4075, 0xAE40207328834032), 0},  // 2.96e-11 ulp
        {"exp near a midpoint", Exp, Bits(false, 0x4008, 0xB067CE4F6996884A),
         Bits(false, 0x43F8, 0xFF860B43E61C2C34), 0},  // 1.6e-11 ulp
        {"exp near a midpoint", Exp, Bits(false, 0x4008, 0xA3804901E3F20CF5),
         Bits(false, 0x43AE, 0xB8B168C2AEA98939), 0},  // 2.22e-11 ulp
        {"exp near a midpoint", Exp, Bits(false, 0x4008, 0x97FC28EB1C532887),
         Bits(false, 0x436C, 0x868D4CA17328A2AD), 0},  // 2.77e-11 ulp
        {"sin near a midpoint", Sin, Bits(false, 0x400C, 0xBD92D866228AF031),
         Bits(true, 0x3FFB, 0xF427F420219644D9), 0},  // 1.84e-11 ulp
        {"sin near a midpoint", Sin, Bits(false, 0x400C, 0xE729009449459B60),
         Bits(true, 0x3FFD, 0xF14DBDE92A70B7A2), 0},  // 2.36e-11 ulp
        {"sin near a midpoint", Sin, Bits(false, 0x400B, 0xD7D4F57F109B2293),
         Bits(false, 0x3FFE, 0xFC3DB5EAEB3E8EFB), 0},  // 2.98e-11 ulp
        {"cos near a midpoint", Cos, Bits(false, 0x4001, 0xC4AA2D19F6038388),
         Bits(false, 0x3FFE, 0xFD963F3EECB0836F), 0},  // 3.21e-11 ulp
        {"cos near a midpoint", Cos, Bits(false, 0x4001, 0xE32D6466E3105380),
         Bits(false, 0x3FFE, 0xAF604F0947C075EE), 0},  // 5.22e-11 ulp
        {"cos near a midpoint", Cos, Bits(false, 0x4001, 0xF538FE415794981F),
         Bits(false, 0x3FFC, 0xC22B93CDA7CCDF0F), 0},  // 7.26e-11 ulp
        {"ln near a midpoint", Ln, Bits(false, 0x3FFF, 0xB868A76862F678F4),
         Bits(false, 0x3FFD, 0xBAF1A305570AC298), 0},  // 1.73e-11 ulp
        {"ln near a midpoint", Ln, Bits(false, 0x4001, 0xAD3464A49C9A4F6D),
         Bits(false, 0x3FFF, 0xD828911D9EEAD61A), 0},  // 1.89e-11 ulp
        {"ln near a midpoint", Ln, Bits(false, 0x4002, 0xA7FA4FA85EAB8DDC),
         Bits(false, 0x4000, 0x967AC3D017695710), 0},  // 2.03e-11 ulp
        {"exp near a midpoint", Exp, Bits(false, 0x3FFE, 0xDC33D241BD57B0C7),
         Bits(false, 0x4000, 0x9744712D3374FFD4), 0},  // 1.96e-11 ulp
        {"exp near a midpoint", Exp, Bits(true, 0x3FFC, 0xF45876CA623E875A),
         Bits(false, 0x3FFE, 0xC9A7B38F0036C4D5), 0},  // 4.35e-11 ulp
        {"exp near a midpoint", Exp, Bits(false, 0x3FFD, 0xE9B3BED2F95D51B6),
         Bits(false, 0x3FFF, 0xCA0AF757BA922775), 0},  // 5.41e-11 ulp
    };
    ExpectCases(cases, std::size(cases));
}

// Beyond 2^63, where the unit's fsin gives up, the reduction stays exact:
// sin^2 + cos^2 is 1 to the last bits, at every binade up to the largest.
TEST(ExtendedMath, HugeArgumentsAreReducedExactly)
{
    // Steps of 127 visit 129 binades, from 2^63 to 2^16319.
    for (int binade = 63; binade <= 16383; binade += 127) {
        // The significand is that of the square root of 2, so the argument has bits set along its
        // whole length and is no bare power of two.
        Extended x = Bits(false, static_cast<std::uint16_t>(kBias + binade), 0xB504F333F9DE6484);
        Extended s = Sin(x), c = Cos(x);
        Extended sum = s * s + c * c;
        // Neighbouring doubles around 1 are more than 1e-16 apart, so after the conversion this
        // tolerance admits 1.0 alone. The identity holds for whatever angle the reduction leaves;
        // the rows for 2^70 and the largest value in HardAndExtremeArguments pin the angle itself.
        EXPECT_NEAR(ToDouble(sum), 1.0, 1e-18) << "2^" << binade;
        EXPECT_LE(ToDouble(Abs(s)), 1.0);
    }
    // One check for the whole loop, which covers the products and sums above as well as Sin and
    // Cos.
    EXPECT_EQ(ExtendedFlags, 0u);
}

}  // namespace
