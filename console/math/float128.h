// A binary floating type with a 128-bit significand and an unbounded
// exponent, that of the fast path's reductions and constants and of the
// head and tail it ends with (its series are in fixed.h): the short one of
// the two floating types of the math functions, whose long one, LongFloat
// (longfloat.h), has the same operations under the same names. Every
// operation rounds once to nearest, so each adds a relative error of at
// most 2^-128; sums and products of exact operands that fit in 128 bits
// are exact. Nothing here raises a flag: over- and underflow cannot happen
// in the ranges the functions use, and the one rounding to the extended
// format is Rounded's (or SurelyRounded's).
#pragma once

#include <cstdint>

#include "extended.h"
#include "multiword.h"

struct Float128 {
    bool sign = false;
    int exponent = 0;        // value = (high * 2^64 + low) * 2^(exponent - 127)
    std::uint64_t high = 0;  // bit 63 set, unless the value is zero
    std::uint64_t low = 0;
};

bool IsZero(const Float128& a);
Float128 Float128FromInt(std::int64_t value);
// Exact for finite values; a denormal is normalized. Any other value gives
// a zero of its sign.
Float128 Float128FromExtended(Extended x);
// The integer held in words[0..count), the most significant first, times
// 2^power, rounded to 128 bits; count at most 16.
Float128 Float128FromInteger(const std::uint64_t* words, int count, int power);
// The bits from `first` on (0 for the weight 2^-1) of the fraction held in
// words[0..count), words[0] holding the weights 2^-1 to 2^-64; with `last`
// above 0 only those before bit `last`. Rounded to 128 bits: exact when
// they span no more.
Float128 Float128FromFraction(const std::uint64_t* words, int count, int first, int last);

Float128 operator-(Float128 a);
Float128 operator+(const Float128& a, const Float128& b);
Float128 operator*(const Float128& a, const Float128& b);
Float128 Scaled(Float128 a, long power);  // a * 2^power, exact

// head + tail rounded once to the extended format, denormals and overflow
// included, through the extended type's Rounded. The sum is formed exactly
// when the tail is within 2^-190 of the head in magnitude (or the other way
// round); a smaller operand only marks the sum inexact, which is all it can
// change.
Extended Rounded(const Float128& head, const Float128& tail);

// As Rounded, when head + tail, off the true value by at most 2^-errorBits
// of it, is far enough from a midpoint between two neighbours of the
// format that the true value rounds to the same one (RoundsSurely); false
// when it may not.
bool SurelyRounded(const Float128& head, const Float128& tail, int errorBits, Extended& result);

// As SurelyRounded for one value a, off the true value by at most
// 2^-errorBits of it (errorBits 67 to 129), at a glance: true when a lies in
// the normal range and the 64 bits below its kept ones lie so far from one
// half that the true value rounds as a does; false leaves it to the full
// test.
bool SurelyRoundedAtAGlance(const Float128& a, int errorBits, Extended& result);
