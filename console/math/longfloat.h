// A binary floating type of a chosen number of 64-bit words, 4 to 16, for
// the slow path of the math functions, which must reach any precision a
// rounding needs. Every operation truncates its exact result to the
// operands' words: with P = 64 words bits it errs by less than 2^(2-P)
// relative (2^(1-P) for products, quotients and conversions). The exponent
// is unbounded for the values the functions meet. The operands of one
// operation have the same words, a divisor is nonzero (both checked in
// debug builds). Simple, not fast.
#pragma once

#include <cstdint>

#include "extended.h"

constexpr int kLongMostWords = 16;

struct LongFloat {
    bool sign = false;
    long exponent = 0;  // the weight of m's top bit, which is set unless the value is zero
    int words = 4;
    std::uint64_t m[kLongMostWords] = {};
};

bool IsZero(const LongFloat& a);
LongFloat LongFloatFromInt(std::int64_t value, int words);
LongFloat LongFloatFromExtended(Extended x, int words);  // exact for a finite x
// The integer in z[0..count) (most significant first) times 2^power.
LongFloat LongFloatFromInteger(const std::uint64_t* z, int count, long power, int words);
// The bits from `first` on (0 for the weight 2^-1) of the fraction held in
// words z[0..count), z[0] holding the weights 2^-1 to 2^-64; with `last`
// above 0 only those before bit `last`.
LongFloat LongFloatFromFraction(const std::uint64_t* z, int count, int first, int last, int words);

LongFloat operator-(LongFloat a);
LongFloat operator+(const LongFloat& a, const LongFloat& b);
LongFloat operator-(const LongFloat& a, const LongFloat& b);
LongFloat operator*(const LongFloat& a, const LongFloat& b);
LongFloat operator/(const LongFloat& a, const LongFloat& b);  // b nonzero
// a / d for a word d, nonzero: one short division, the same truncated bits
// as the division by d made a LongFloat.
LongFloat operator/(const LongFloat& a, std::uint64_t d);
LongFloat Scaled(LongFloat a, long power);  // a * 2^power, exact

// The integer nearest to a, for |a| below 2^62; a half rounds away from zero.
std::int64_t NearestInt(const LongFloat& a);

// a rounded once to the extended format, as Rounded rounds.
Extended Rounded(const LongFloat& a);
// As Rounded, when the value that a approximates to within 2^-errorBits of
// itself rounds to the same (RoundsSurely); false when it may not.
bool SurelyRounded(const LongFloat& a, int errorBits, Extended& result);
