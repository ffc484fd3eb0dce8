// What the four math functions share on their way, and the parts of each
// that the tests check one by one.
//
// Each function evaluates its argument at rising precisions until the
// value rounds surely (Ziv's strategy), in one loop (Evaluated):
// - first fast, at 128 bits: a reduction with a table or two and a short
//   series in fixed point (fixed.h), to about 2^-107 of the result, ended
//   by one rounding of a head and a tail in Float128 (float128.h). A result
//   can be misrounded only when the true value lies that near a midpoint
//   between two neighbours of the format, which a few arguments in 2^40
//   do; the rounding test finds those sums;
// - then slow, in LongFloat (longfloat.h), at 256 bits, then 512, then
//   1024, each evaluation off by at most 2^(kSlowErrorMargin - P) of the
//   true value at P bits. No extended argument is known to need more than
//   about 150 bits; should one need more than 1024, the result is the
//   rounding at 1024 bits.
// Each function's file holds both of its evaluations, and says why each
// lies within its bound.
#pragma once

#include "extended.h"
#include "fixed.h"
#include "float128.h"
#include "longfloat.h"

// What a function gives for a zero and for an infinity.
struct SpecialResults {
    Extended (*ofZero)(Extended x);
    Extended (*ofInfinity)(Extended x);
};

// The arguments that need no evaluation: a NaN is the result, quieted (a
// signalling one raises the invalid flag on the way, as the x87 does); an
// encoding the unit does not support is an invalid operand; a zero and an
// infinity give what `results` says. False for a finite nonzero x.
bool SpecialOperand(Extended x, const SpecialResults& results, Extended& result);

// A value of the fast path's final form: head + tail, rounded once at the end.
struct Split {
    Float128 head;
    Float128 tail;
};

// -value when `negative`, else value.
Split WithSign(Split value, bool negative);

// The fast values: head + tail within 2^-kFastErrorBound of the true value,
// relatively, for a finite nonzero x past the special ones: |x| < 2^14 for
// exp, x > 0 and x != 1 for ln.
constexpr int kFastErrorBound = 107;
// What the rounding test allows for: four times that bound, which covers
// the rounding of the sum at a glance (2^-128) and the full test's jamming
// of a tail more than 2^-190 below the head.
constexpr int kFastErrorBits = kFastErrorBound - 2;

// The slow evaluations at `words` words (4 to 16, P = 64 words bits), off
// by at most 2^(kSlowErrorMargin - P) of the true value, for the same x.
constexpr int kSlowErrorMargin = 20;

using FastValue = Split (*)(Extended x);
using SlowValue = LongFloat (*)(Extended x, int words);

// The correctly rounded value of the function whose evaluations these are:
// the fast one when its rounding is sure, else the slow ones.
Extended Evaluated(Extended x, FastValue fast, SlowValue slow);

// head + tail rounded once, when that rounding is sure.
bool RoundedIfSure(const Split& value, Extended& result);

// The slow evaluations alone, at 256, 512 and 1024 bits until one rounds
// surely.
Extended Climbed(Extended x, SlowValue slow);

// A term of a slow series is small enough to stop at once it falls below
// 2^-(P+8) of `sum`.
bool Negligible(const LongFloat& term, const LongFloat& sum);

// Each function's evaluations, for the tests.
Split ExpValue(Extended x);
Split LnValue(Extended x);
Split SinValue(Extended x);
Split CosValue(Extended x);
LongFloat ExpAt(Extended x, int words);
LongFloat LnAt(Extended x, int words);
LongFloat SinAt(Extended x, int words);
LongFloat CosAt(Extended x, int words);

// The polynomials of the fast series, each by Horner's rule over its table,
// within the bound its file gives: 1 + r + r^2/2 + ... + r^5/5! for exp
// (|r| < 1.653e-7), -1/2 + r/3 - ... - r^12/14 for ln (|r| < 0.00552),
// -1/6 + z/120 - ... - z^12/27! for sin and -1/2 + z/24 - ... + z^13/28!
// for cos (0 <= z <= 0.617).
Fixed ExpSeries(const Fixed& r);
Fixed LnSeries(const Fixed& r);
// ln(1 + r) = r - r^2/2 + r^3 (1/3 - r/4 + r^2/5) for |r| < 2^-21.97, as
// ln's reductions away from 1 leave it, within 2^-122.1 (ln.cpp).
Fixed LnShortSeries(const Fixed& r);
Fixed SinSeries(const Fixed& z);
Fixed CosSeries(const Fixed& z);

// For the tests only, never set by a program: every finite argument then
// takes the slow path. The count of slow evaluations is kept either way.
extern bool XmathSlowPathForced;
extern long XmathSlowPathCalls;
