#include "power10.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <vector>

#include "mpfr_oracle.h"

namespace {

TEST(Power10, SmallPowersAreExact)
{
    EXPECT_TRUE(SameBits(TimesPower10(Extended(25), 3), Extended(25000)));
    EXPECT_TRUE(SameBits(TimesPower10(Extended(-3), 0), Extended(-3)));
    EXPECT_TRUE(SameBits(DividedByPower10(Extended(25000), 3), Extended(25)));
    EXPECT_TRUE(SameBits(DividedByPower10(Extended(-0.5), 0), Extended(-0.5)));
    EXPECT_TRUE(SameBits(TimesPower10(Extended(1), 27),
                         Extended(std::int64_t{1000000000000000000}) * Extended(1000000000)));
    EXPECT_TRUE(SameBits(DividedByPower10(Extended(1), 1), Extended(1) / Extended(10)));
}

TEST(Power10, ZerosInfinitiesAndNaNsPassThrough)
{
    const Extended inf = Extended::Bits(false, Extended::kExponentAll, Extended::kIntegerBit);
    EXPECT_TRUE(SameBits(TimesPower10(Extended(0), 5000), Extended(0)));
    EXPECT_TRUE(SameBits(DividedByPower10(-Extended(0), 5000), -Extended(0)));
    EXPECT_TRUE(SameBits(TimesPower10(-inf, 3), -inf));
    EXPECT_TRUE(SameBits(DividedByPower10(inf, 3), inf));
    const Extended nan = Extended::Bits(false, Extended::kExponentAll, 0xC000000000000000u);
    EXPECT_TRUE(IsNaN(TimesPower10(nan, 3)));
    EXPECT_TRUE(IsNaN(DividedByPower10(nan, 3)));
}

TEST(Power10, OverflowRaisesTheFlagAndUnderflowDoesNot)
{
    ExtendedFlags = 0;
    EXPECT_TRUE(IsInfinite(TimesPower10(Extended(1), 4933)));
    EXPECT_EQ(ExtendedFlags, fpflag::kOverflow);
    ExtendedFlags = 0;
    EXPECT_TRUE(IsInfinite(TimesPower10(-Extended(1), 2000000000)));
    EXPECT_TRUE(TimesPower10(-Extended(1), 2000000000).sign);
    ExtendedFlags = 0;
    EXPECT_FALSE(IsInfinite(TimesPower10(Extended(1), 4932)));
    EXPECT_TRUE(SameBits(DividedByPower10(Extended(1), 4952), Extended(0)));
    EXPECT_TRUE(SameBits(DividedByPower10(-Extended(1), 2000000000), -Extended(0)));
    EXPECT_EQ(ExtendedFlags, 0u);
}

#if LABS_HAVE_MPFR

// A positive value with the given significand and the exponent of its
// integer bit; below the normal range it is the denormal of those bits,
// above it the largest exponent.
Extended Value(std::uint64_t significand, int exponent)
{
    const int biased = exponent + Extended::kBias;
    if (biased >= Extended::kExponentAll) {
        return Extended::Bits(false, Extended::kExponentAll - 1, significand);
    }
    if (biased >= 1) {
        return Extended::Bits(false, static_cast<std::uint16_t>(biased), significand);
    }
    const int shift = 1 - biased;
    return Extended::Bits(false, 0, shift >= 64 ? 0 : significand >> shift);
}

// An integer below 2^64 as an extended value, exactly.
Extended IntegerValue(std::uint64_t n)
{
    const int length = std::bit_width(n);
    return Value(n << (64 - length), length - 1);
}

bool FullCount()
{
    const char* full = std::getenv("LABS_FULL_COUNT");
    return full != nullptr && *full != '\0' && *full != '0';
}

struct Comparison {
    int count = 0;
    int mismatches = 0;
};

void Compare(Comparison& c, Extended m, int k, bool divide)
{
    ExtendedFlags = 0;
    const Extended got = divide ? DividedByPower10(m, k) : TimesPower10(m, k);
    const unsigned flags = ExtendedFlags;
    const Extended want = divide ? oracle::DividedByPower10(m, k) : oracle::TimesPower10(m, k);
    ++c.count;
    const unsigned wantFlags = IsInfinite(want) ? fpflag::kOverflow : 0;
    if (!SameBits(got, want) || flags != wantFlags) {
        if (++c.mismatches <= 20) {
            ADD_FAILURE() << FieldsOf(m) << (divide ? " / 10^" : " * 10^") << k << " gives " << FieldsOf(got)
                          << " flags " << flags << ", want " << FieldsOf(want);
        }
    }
}

// log2(10^k), rounded down: where a power of ten puts the result.
int Log2Power10(int k)
{
    return static_cast<int>(k * 3.321928094887362);
}

// Every k from 0 to 5000 (9900 with LABS_FULL_COUNT), with significands at
// the edges (1, 1 + ulp, all ones, patterns) and random ones, placed so
// that the results fall in the normal range, the denormal range, around
// the smallest denormal and beyond the top.
TEST(Power10, AgreesWithMpfrForEveryPower)
{
    const bool full = FullCount();
    const int kMax = full ? 9900 : 5000;
    const int randomPerK = full ? 48 : 3;
    std::mt19937_64 random(20261222);
    const std::uint64_t edges[] = {
        Extended::kIntegerBit, Extended::kIntegerBit | 1, ~std::uint64_t{0},
        0xAAAAAAAAAAAAAAAAu,   0xCCCCCCCCCCCCCCCDu,       0x8000000100000000u,
    };
    Comparison times, divided;
    for (int k = 0; k <= kMax; ++k) {
        std::vector<std::uint64_t> significands(std::begin(edges), std::end(edges));
        for (int i = 0; i < randomPerK; ++i) {
            significands.push_back(random() | Extended::kIntegerBit);
        }
        const int shift = Log2Power10(k);
        for (const std::uint64_t s : significands) {
            const int offset = static_cast<int>(random() % 70);
            // Near 1, near the top, a denormal, and just where the product
            // or the quotient crosses into the denormals or below them.
            for (const int exponent : {0, 16383 - shift, -16383 - offset, -16382 - shift + offset - 66}) {
                Compare(times, Value(s, exponent), k, false);
            }
            for (const int exponent : {0, 16383, -16383 - offset, -16382 + shift - offset, -16382 + shift + 2}) {
                Compare(divided, Value(s, exponent), k, true);
            }
        }
    }
    std::cout << "TimesPower10: " << times.count << " compared, " << times.mismatches << " mismatches\n"
              << "DividedByPower10: " << divided.count << " compared, " << divided.mismatches << " mismatches\n";
    EXPECT_EQ(times.mismatches, 0);
    EXPECT_EQ(divided.mismatches, 0);
}

// Exact halfway cases. A product y * 5^k of 65 bits with y odd lies
// halfway between two significands. A quotient n / 10^k with n = y * 5^k *
// 2^(k - 16446), y odd, is y * 2^-16446: half a denormal step off the grid.
TEST(Power10, TiesGoToEvenAsMpfrRoundsThem)
{
    Comparison times, divided;
    std::mt19937_64 random(7);
    std::uint64_t five = 1;
    for (int k = 1; k <= 27; ++k) {
        five *= 5;
        const std::uint64_t lowest = ~std::uint64_t{0} / five + 1;  // y * 5^k >= 2^64
        for (int i = 0; i < 40; ++i) {
            const std::uint64_t y = (lowest + random() % lowest) | 1;
            Compare(times, IntegerValue(y), k, false);
            Compare(times, -IntegerValue(y), k, false);

            const std::uint64_t n = ((random() >> 1) % (~std::uint64_t{0} / five) | 1) * five;
            const int length = std::bit_width(n);
            for (int below : {0, 1, 2}) {
                const Extended m = Value(n << (64 - length), length - 1 + k - 16445 - below);
                Compare(divided, m, k, true);
                Compare(divided, -m, k, true);
            }
        }
    }
    std::cout << "ties: " << times.count << " products, " << divided.count << " quotients\n";
    EXPECT_EQ(times.mismatches, 0);
    EXPECT_EQ(divided.mismatches, 0);
}

// Products one unit of the lowest bit off a tie: m * 5^k = 2^(R-1) +- s
// modulo 2^R, R the count of bits below the significand, for small s.
// From k = 28 the bits that decide them lie beyond the 128 that reach the
// rounding, so only the sticky bit tells them from a tie. m comes from the
// inverse of 5^k modulo 2^R; few residues give a 64-bit m, so many s are tried.
TEST(Power10, ProductsNextToATieFollowTheStickyBit)
{
    Comparison times;
    mpz_t five, modulus, inverse, target, m, product;
    mpz_inits(five, modulus, inverse, target, m, product, static_cast<mpz_ptr>(nullptr));
    for (int k = 28; k <= 34; ++k) {
        mpz_ui_pow_ui(five, 5, static_cast<unsigned long>(k));
        const int fiveLength = static_cast<int>(mpz_sizeinbase(five, 2));
        for (int below = fiveLength - 1; below <= fiveLength; ++below) {
            mpz_ui_pow_ui(modulus, 2, static_cast<unsigned long>(below));
            mpz_invert(inverse, five, modulus);
            for (unsigned long off = 1; off < 4000; ++off) {
                for (const int side : {1, -1}) {
                    mpz_ui_pow_ui(target, 2, static_cast<unsigned long>(below - 1));
                    side > 0 ? mpz_add_ui(target, target, off) : mpz_sub_ui(target, target, off);
                    mpz_mul(m, target, inverse);
                    mpz_mod(m, m, modulus);
                    mpz_mul(product, m, five);
                    if (mpz_sizeinbase(m, 2) != 64 || mpz_sizeinbase(product, 2) != 64u + below) {
                        continue;
                    }
                    std::uint64_t significand = 0;
                    mpz_export(&significand, nullptr, 1, sizeof significand, 0, 0, m);
                    Compare(times, Value(significand, 0), k, false);
                }
            }
        }
    }
    mpz_clears(five, modulus, inverse, target, m, product, static_cast<mpz_ptr>(nullptr));
    std::cout << "next to a tie: " << times.count << " products\n";
    EXPECT_GT(times.count, 100);
    EXPECT_EQ(times.mismatches, 0);
}

// Quotients just past a tie: m * 2^j = r (mod 5^k) with small r > 0 makes
// m * 2^j / 5^k an integer plus r / 5^k, so that the quotient's bits below
// the rounding one are zeros for as far as the division reaches before its
// remainder; only the sticky bit of the remainder then tells them from a tie.
TEST(Power10, QuotientsNextToATieFollowTheStickyBit)
{
    Comparison divided;
    mpz_t five, power, inverse, m;
    mpz_inits(five, power, inverse, m, static_cast<mpz_ptr>(nullptr));
    for (int k = 28; k <= 60; ++k) {
        mpz_ui_pow_ui(five, 5, static_cast<unsigned long>(k));
        const int fiveLength = static_cast<int>(mpz_sizeinbase(five, 2));
        for (int j = fiveLength - 1; j <= fiveLength + 1; ++j) {
            mpz_ui_pow_ui(power, 2, static_cast<unsigned long>(j));
            mpz_invert(inverse, power, five);
            for (unsigned long r = 1; r < 20000; ++r) {
                mpz_mul_ui(m, inverse, r);
                mpz_mod(m, m, five);
                if (mpz_sizeinbase(m, 2) != 64) {
                    continue;
                }
                std::uint64_t significand = 0;
                mpz_export(&significand, nullptr, 1, sizeof significand, 0, 0, m);
                Compare(divided, Value(significand, 0), k, true);
            }
        }
    }
    mpz_clears(five, power, inverse, m, static_cast<mpz_ptr>(nullptr));
    std::cout << "next to a tie: " << divided.count << " quotients\n";
    EXPECT_EQ(divided.mismatches, 0);
}

#else

TEST(Power10, AgreesWithMpfrForEveryPower)
{
    GTEST_SKIP() << "MPFR not found: the powers of ten are not checked against it";
}

TEST(Power10, TiesGoToEvenAsMpfrRoundsThem)
{
    GTEST_SKIP() << "MPFR not found: the ties are not checked against it";
}

TEST(Power10, ProductsNextToATieFollowTheStickyBit)
{
    GTEST_SKIP() << "MPFR not found: the products next to a tie are not checked against it";
}

TEST(Power10, QuotientsNextToATieFollowTheStickyBit)
{
    GTEST_SKIP() << "MPFR not found: the quotients next to a tie are not checked against it";
}

#endif

}  // namespace
