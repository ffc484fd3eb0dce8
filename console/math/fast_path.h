// What the four math functions share on their way: the special operands
// that need no evaluation, and the one rounding of the fast path's head and
// tail with its test, which sends the sums it cannot round surely down the
// slow path.
//
// Each function reduces its argument with a table or two and sums a short
// series in fixed point (fixed.h), to about 2^-107 of the result, then ends
// with one rounding of a head and a tail in the 128-bit Wide type. A result
// can be misrounded only when the true value lies that near a midpoint
// between two neighbours of the format, which a few arguments in 2^40 do.
// The rounding test finds those sums, and the slow path computes them again
// with more bits, as often as it takes.
#pragma once

#include "extended.h"
#include "series.h"
#include "wide.h"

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

// The slow evaluation of the same function.
using SlowFunction = Extended (*)(Extended);

// The fast values: head + tail within 2^-kFastErrorBound of the true value,
// relatively (each function's file says why), for a finite nonzero x past
// the special ones: |x| < 2^14 for exp, x > 0 and x != 1 for ln.
constexpr int kFastErrorBound = 107;
// What the rounding test allows for: four times that bound, which covers
// the rounding of the sum at a glance (2^-128) and the full test's jamming
// of a tail more than 2^-190 below the head.
constexpr int kFastErrorBits = kFastErrorBound - 2;
Split ExpValue(Extended x);
Split LnValue(Extended x);
Split SinValue(Extended x);
Split CosValue(Extended x);

// head + tail rounded once when that rounding is sure; else slow(x).
Extended RoundedSurely(const Split& value, SlowFunction slow, Extended x);

// -value when `negative`, else value.
Split WithSign(Split value, bool negative);
