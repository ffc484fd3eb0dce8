// A binary floating type with a 128-bit significand and an unbounded
// exponent, that of the fast path's reductions and constants and of the
// head and tail it ends with (its series are in fixed.h). Every operation
// rounds once to nearest, so each adds a relative error of at most 2^-128;
// sums and products of exact operands that fit in 128 bits are exact.
// Nothing here raises a flag: over- and underflow cannot happen in the
// ranges the functions use, and the one rounding to the extended format is
// RoundedSum's (or SurelyRoundedSum's).
#pragma once

#include <cstdint>

#include "extended.h"
#include "multiword.h"

struct Wide {
    bool sign = false;
    int exponent = 0;        // value = (high * 2^64 + low) * 2^(exponent - 127)
    std::uint64_t high = 0;  // bit 63 set, unless the value is zero
    std::uint64_t low = 0;
};

bool IsZero(const Wide& a);
Wide WideFromInt(std::int64_t value);
// Exact for finite values; a denormal is normalized. Any other value gives
// a zero of its sign.
Wide WideFromExtended(Extended x);
// The integer held in words[0..count), the most significant first, times
// 2^power, rounded to 128 bits; count at most 16.
Wide WideFromInteger(const std::uint64_t* words, int count, int power);
// The fraction held in words[0..count) (words[0] holds the weights 2^-1 to
// 2^-64), restricted to the bits from `first` (0 for the weight 2^-1) on,
// rounded to 128 bits.
Wide WideFromFraction(const std::uint64_t* words, int count, int first);
// The same bits, cut after bit first + length - 1; exact for length <= 128.
Wide WideFromFractionCut(const std::uint64_t* words, int count, int first, int length);

Wide operator-(Wide a);
Wide operator+(Wide a, Wide b);
Wide operator*(Wide a, Wide b);
Wide Scaled(Wide a, int power);  // a * 2^power, exact

// a + b rounded once to the extended format, denormals and overflow
// included, through Rounded. The sum is formed exactly when b is within
// 2^-190 of a in magnitude (or the other way round); a smaller operand only
// marks the sum inexact, which is all it can change.
Extended RoundedSum(const Wide& a, const Wide& b);

// As RoundedSum, when a + b, off the true value by at most 2^-errorBits of
// it, is far enough from a midpoint between two neighbours of the format
// that the true value rounds to the same one; false when it is not.
bool SurelyRoundedSum(const Wide& a, const Wide& b, int errorBits, Extended& result);

// As SurelyRoundedSum for one value a, off the true value by at most
// 2^-errorBits of it (errorBits 67 to 129), at a glance: true when a lies in
// the normal range and the 64 bits below its kept ones lie so far from one
// half that the true value rounds as a does; false leaves it to the full
// test.
bool SurelyRoundedAtAGlance(const Wide& a, int errorBits, Extended& result);
