// The words of the constant tables of the math functions, computed with
// MPFR: shared by the program that writes console/math/xmath_tables.cpp and
// the test that checks the committed table.
#pragma once

#include <cstdint>  // before mpfr.h, for its functions on intmax_t

#include <mpfr.h>

#include <array>
#include <string>
#include <vector>

#include "xmath_tables.h"

enum class TableConstant { kTwoOverPi, kPiOverFour, kLn2 };

// The first `count` words of the fraction of a value in [0, 1), cut after
// the last; `value` is used up.
inline std::vector<std::uint64_t> FractionWords(mpfr_ptr value, int count)
{
    mpfr_t word;
    mpfr_init2(word, mpfr_get_prec(value));
    std::vector<std::uint64_t> words;
    for (int i = 0; i < count; ++i) {
        mpfr_mul_2ui(value, value, 64, MPFR_RNDN);  // exact
        mpfr_floor(word, value);
        words.push_back(mpfr_get_uj(word, MPFR_RNDZ));
        mpfr_sub(value, value, word, MPFR_RNDN);  // exact: only the fraction is left
    }
    mpfr_clear(word);
    return words;
}

// The first `count` words of the constant's fraction, cut after the last.
inline std::vector<std::uint64_t> ConstantWords(TableConstant which, int count)
{
    const mpfr_prec_t precision = 64 * count + 128;
    mpfr_t value;
    mpfr_init2(value, precision);
    switch (which) {
    case TableConstant::kTwoOverPi:
        mpfr_const_pi(value, MPFR_RNDN);
        mpfr_ui_div(value, 2, value, MPFR_RNDN);
        break;
    case TableConstant::kPiOverFour:
        mpfr_const_pi(value, MPFR_RNDN);
        mpfr_div_2ui(value, value, 2, MPFR_RNDN);
        break;
    case TableConstant::kLn2:
        mpfr_const_log2(value, MPFR_RNDN);
        break;
    }
    std::vector<std::uint64_t> words = FractionWords(value, count);
    mpfr_clear(value);
    return words;
}

// The tables of the fast path, in its fixed point (fixed.h): each entry the two words
// of the two's-complement integer nearest to value * 2^124.
enum class FixedTable {
    kExpPowers,
    kExpFinePowers,
    kExpFinestPowers,
    kExpSeries,
    kSinSeries,
    kCosSeries,
    kLnSeries,
    kLnOfInverse,
    kLnOfSecond,
    kLnOfThird,
    kLnShortSeries
};

using FixedEntry = std::array<std::uint64_t, 2>;

// The low `count` words of the integer floor(value), or of value + 2^(64
// count) for a negative one, the high first.
inline std::vector<std::uint64_t> LowWordsOfFloor(mpfr_srcptr value, int count)
{
    mpz_t z, word;
    mpz_inits(z, word, nullptr);
    mpfr_get_z(z, value, MPFR_RNDD);
    mpz_fdiv_r_2exp(z, z, static_cast<mp_bitcnt_t>(64 * count));  // nonnegative
    std::vector<std::uint64_t> words(static_cast<std::size_t>(count));
    for (int i = count - 1; i >= 0; --i) {
        mpz_fdiv_r_2exp(word, z, 64);
        words[static_cast<std::size_t>(i)] = mpz_get_ui(word);
        mpz_fdiv_q_2exp(z, z, 64);
    }
    mpz_clears(z, word, nullptr);
    return words;
}

inline FixedEntry FixedOf(mpfr_srcptr value)
{
    mpfr_t scaled;
    mpfr_init2(scaled, mpfr_get_prec(value) + 200);
    mpfr_mul_2ui(scaled, value, 124, MPFR_RNDN);  // exact
    mpfr_rint(scaled, scaled, MPFR_RNDN);
    std::vector<std::uint64_t> words = LowWordsOfFloor(scaled, 2);
    mpfr_clear(scaled);
    return {words[0], words[1]};
}

// round(2^22 / j): 1/c to 15 bits for the point c = j/128 of the logarithm.
inline std::uint64_t LnInverseOf(int j)
{
    return ((std::uint64_t{1} << 23) / static_cast<std::uint64_t>(j) + 1) / 2;
}

inline std::vector<FixedEntry> FixedTableEntries(FixedTable which)
{
    constexpr mpfr_prec_t kPrecision = 400;
    mpfr_t value;
    mpfr_init2(value, kPrecision);
    std::vector<FixedEntry> entries;
    auto add = [&] { entries.push_back(FixedOf(value)); };
    switch (which) {
    case FixedTable::kExpPowers:
        for (int j = 0; j < kExpPowerCount; ++j) {
            mpfr_set_si(value, j, MPFR_RNDN);
            mpfr_div_2ui(value, value, kExpTableBits, MPFR_RNDN);
            mpfr_exp2(value, value, MPFR_RNDN);
            add();
        }
        break;
    case FixedTable::kExpFinePowers:
    case FixedTable::kExpFinestPowers:
        for (int j = 0; j < kExpPowerCount; ++j) {
            mpfr_set_si(value, j, MPFR_RNDN);
            mpfr_div_2ui(value, value, which == FixedTable::kExpFinePowers ? 2 * kExpTableBits : kExpStepBits,
                         MPFR_RNDN);
            mpfr_exp2(value, value, MPFR_RNDN);
            add();
        }
        break;
    case FixedTable::kExpSeries:  // 1/n!, n = 3 ..
        for (int n = 3; n < 3 + kExpSeriesCount; ++n) {
            mpfr_fac_ui(value, static_cast<unsigned long>(n), MPFR_RNDN);
            mpfr_ui_div(value, 1, value, MPFR_RNDN);
            add();
        }
        break;
    case FixedTable::kSinSeries:  // (-1)^n/(2n+1)!, n = 1 ..
    case FixedTable::kCosSeries:  // (-1)^n/(2n)!, n = 1 ..
    {
        const bool sine = which == FixedTable::kSinSeries;
        const int count = sine ? kSinSeriesCount : kCosSeriesCount;
        for (int n = 1; n <= count; ++n) {
            mpfr_fac_ui(value, static_cast<unsigned long>(2 * n + (sine ? 1 : 0)), MPFR_RNDN);
            mpfr_si_div(value, n % 2 == 1 ? -1 : 1, value, MPFR_RNDN);
            add();
        }
        break;
    }
    case FixedTable::kLnOfSecond:  // -ln(1 - j 2^-bits), j = -reach .. reach
    case FixedTable::kLnOfThird: {
        const bool second = which == FixedTable::kLnOfSecond;
        const int reach = second ? kLnSecondReach : kLnThirdReach;
        for (int j = -reach; j <= reach; ++j) {
            mpfr_set_si(value, -j, MPFR_RNDN);
            mpfr_div_2ui(value, value, second ? kLnSecondBits : kLnThirdBits, MPFR_RNDN);
            mpfr_log1p(value, value, MPFR_RNDN);
            mpfr_neg(value, value, MPFR_RNDN);
            add();
        }
        break;
    }
    case FixedTable::kLnShortSeries:  // (-1)^(n+1)/n, n = 3 ..
        for (int n = 3; n < 3 + kLnShortSeriesCount; ++n) {
            mpfr_set_si(value, n % 2 == 1 ? 1 : -1, MPFR_RNDN);
            mpfr_div_ui(value, value, static_cast<unsigned long>(n), MPFR_RNDN);
            add();
        }
        break;
    case FixedTable::kLnSeries:  // (-1)^(n+1)/n, n = 2 ..
        for (int n = 2; n < 2 + kLnSeriesCount; ++n) {
            mpfr_set_si(value, n % 2 == 1 ? 1 : -1, MPFR_RNDN);
            mpfr_div_ui(value, value, static_cast<unsigned long>(n), MPFR_RNDN);
            add();
        }
        break;
    case FixedTable::kLnOfInverse:  // -ln(inverse 2^-15)
        for (int j = kLnFirstPoint; j < kLnFirstPoint + kLnPointCount; ++j) {
            mpfr_set_ui(value, static_cast<unsigned long>(LnInverseOf(j)), MPFR_RNDN);
            mpfr_div_2ui(value, value, 15, MPFR_RNDN);
            mpfr_log(value, value, MPFR_RNDN);
            mpfr_neg(value, value, MPFR_RNDN);
            add();
        }
        break;
    }
    mpfr_clear(value);
    return entries;
}

// |ln(SlowLnInverse(j) 2^-15)|, its first kSlowLnWords words as a fraction,
// cut: the slow path's table for ln.
inline std::vector<std::uint64_t> SlowLnOfInverseWords(int j)
{
    mpfr_t value;
    mpfr_init2(value, 64 * kSlowLnWords + 128);
    mpfr_set_ui(value, static_cast<unsigned long>(SlowLnInverse(j)), MPFR_RNDN);
    mpfr_div_2ui(value, value, 15, MPFR_RNDN);
    mpfr_log(value, value, MPFR_RNDN);
    mpfr_abs(value, value, MPFR_RNDN);
    std::vector<std::uint64_t> words = FractionWords(value, kSlowLnWords);
    mpfr_clear(value);
    return words;
}

// The three words of a constant times 2^power, cut: ln 2 / N and pi/2 on
// the grid of 2^-188.
inline std::vector<std::uint64_t> CutWords(TableConstant which, int power)
{
    mpfr_t value;
    mpfr_init2(value, 400);
    if (which == TableConstant::kLn2) {
        mpfr_const_log2(value, MPFR_RNDN);
    } else {
        mpfr_const_pi(value, MPFR_RNDN);
        mpfr_div_2ui(value, value, 2, MPFR_RNDN);
    }
    mpfr_mul_2si(value, value, power, MPFR_RNDN);
    std::vector<std::uint64_t> words = LowWordsOfFloor(value, 3);
    mpfr_clear(value);
    return words;
}

// N / ln 2 times 2^(63 - kExpStepBits), N = 2^kExpStepBits, cut.
inline std::uint64_t ExpStepsOverLn2Word()
{
    mpfr_t value;
    mpfr_init2(value, 400);
    mpfr_const_log2(value, MPFR_RNDN);
    mpfr_ui_div(value, 1, value, MPFR_RNDN);
    mpfr_mul_2ui(value, value, 63, MPFR_RNDN);
    std::uint64_t word = LowWordsOfFloor(value, 1)[0];
    mpfr_clear(value);
    return word;
}
