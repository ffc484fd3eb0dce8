// The series of the math functions' fast path, in fixed point (fixed.h):
// the sine and cosine of a reduced argument, which sin and cos share, and
// the constants that the reductions take in the 128-bit Wide type.
#pragma once

#include "fixed.h"
#include "wide.h"

struct Constants {
    Wide ln2_head;  // ln 2 cut to 113 bits: k ln2_head is exact for |k| < 2^15
    Wide ln2_tail;  // ln 2 - ln2_head
    Wide half_pi;
};

// Made at the first call.
const Constants& Constant();

// A value of the fast path's final form: head + tail, rounded once at the end.
struct Split {
    Wide head;
    Wide tail;
};

// The polynomials of the series, each by Horner's rule over its table,
// within the bound its file gives: 1/2 + r/6 + ... + r^8/10! for exp
// (|r| < 0.00542), -1/2 + r/3 - ... - r^12/14 for ln (|r| < 0.00552),
// -1/6 + z/120 - ... - z^12/27! for sin and -1/2 + z/24 - ... + z^13/28!
// for cos (0 <= z <= 0.617).
Fixed ExpSeries(const Fixed& r);
Fixed LnSeries(const Fixed& r);
Fixed SinSeries(const Fixed& z);
Fixed CosSeries(const Fixed& z);

// sin r and cos r for |r| <= pi/4 (and a hair more), from r and r on the
// fixed grid (`fixed`, within 2^-122.9 of r).
Split SinOfReduced(const Wide& r, const Fixed& fixed);
Split CosOfReduced(const Fixed& fixed);
