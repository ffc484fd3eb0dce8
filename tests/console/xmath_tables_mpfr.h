// The words of the constant tables of the math functions, computed with
// MPFR: shared by the program that writes console/xmath_tables.cpp and the
// test that checks the committed table.
#pragma once

#include <cstdint>  // before mpfr.h, for its functions on intmax_t

#include <mpfr.h>

#include <string>
#include <vector>

enum class TableConstant { kTwoOverPi, kPiOverFour, kLn2 };

// The first `count` words of the constant's fraction, cut after the last.
inline std::vector<std::uint64_t> ConstantWords(TableConstant which, int count)
{
    const mpfr_prec_t precision = 64 * count + 128;
    mpfr_t value, word;
    mpfr_inits2(precision, value, word, static_cast<mpfr_ptr>(nullptr));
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
    std::vector<std::uint64_t> words;
    for (int i = 0; i < count; ++i) {
        mpfr_mul_2ui(value, value, 64, MPFR_RNDN);  // exact
        mpfr_floor(word, value);
        words.push_back(mpfr_get_uj(word, MPFR_RNDZ));
        mpfr_sub(value, value, word, MPFR_RNDN);  // exact: only the fraction is left
    }
    mpfr_clears(value, word, static_cast<mpfr_ptr>(nullptr));
    return words;
}
