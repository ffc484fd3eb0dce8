// The series of the math functions' fast path, in the 128-bit Wide type:
// their coefficients and the constants of the reductions, made once, and
// the sine and cosine of a reduced argument, which sin and cos share.
#pragma once

#include "wide.h"

// The coefficients of the series. The first term left out, relative to the
// value, at the largest reduced argument:
// exp, |r| <= 0.3466: r^28/28! < 2^-141;
// sin, |r| <= pi/4: r^32/33! < 2^-133;
// cos, |r| <= pi/4: r^34/34! / cos(pi/4) < 2^-139;
// ln, |s| <= 0.1716: s^52/53 < 2^-138.
constexpr int kExpTerms = 26;    // 1/k! for k = 2 .. 27
constexpr int kSinTerms = 15;    // (-1)^k/(2k+1)! for k = 1 .. 15
constexpr int kCosTerms = 16;    // (-1)^k/(2k)! for k = 1 .. 16
constexpr int kAtanhTerms = 25;  // 1/(2k+1) for k = 1 .. 25

struct Constants {
    Wide ln2_head;  // ln 2 cut to 113 bits: k ln2_head is exact for |k| < 2^15
    Wide ln2_tail;  // ln 2 - ln2_head
    Wide inverse_ln2;
    Wide half_pi;
    Wide exp[kExpTerms];
    Wide sin[kSinTerms];
    Wide cos[kCosTerms];
    Wide atanh[kAtanhTerms];
};

// Made at the first call.
const Constants& Constant();

// c[0] + t (c[1] + t (c[2] + ...)).
Wide Horner(const Wide* c, int count, const Wide& t);

// A value of the fast path's final form: head + tail, rounded once at the end.
struct Split {
    Wide head;
    Wide tail;
};

// sin r and cos r for |r| <= pi/4.
Split SinOfReduced(const Wide& r);
Split CosOfReduced(const Wide& r);
