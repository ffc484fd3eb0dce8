#include "xmath.h"

#include "extended_parts.h"
#include "wide.h"
#include "xmath_reduce.h"
#include "xmath_slow.h"
#include "xmath_tables.h"

// Each function reduces its argument, sums a series in the 128-bit Wide
// type and ends with one RoundedSum of a head and a tail. The head is exact
// (1, a power of two, the argument, or k ln 2 cut to 113 bits); the tail
// carries the rest. Every Wide operation errs by at most 2^-128 relative,
// and counting them through each path (below) the sum that is rounded lies
// within 2^-124 of the true value y, relative to y:
// - exp: r to 2^-128 |r| + 2^-226, the series to 3.3 2^-128 |r|, |r| <= 0.35,
//   y >= 0.7 before the scaling by 2^n;
// - sin, cos: r to 3 2^-128 |r|, the series to 2^-126 of the result;
// - ln: the tail to 2^-126.8 of itself with |tail| <= 0.18 |u| for k = 0,
//   and to 2^-126.5 of y (|y| >= 0.34) for k != 0.
// So a result can be misrounded only when the true value lies within
// 2^-124 |y| of a midpoint between two neighbours of the format. The
// rounding test finds those sums, and the slow path computes them again
// with more bits, as often as it takes.

namespace {

using extended_parts::Invalid;
using extended_parts::Kind;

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

Constants MakeConstants()
{
    Constants c;
    const Wide one = WideFromInt(1);
    Wide ln2 = WideFromFraction(kLn2, kConstantWords, 0);
    c.ln2_head = WideFromFractionCut(kLn2, kConstantWords, 0, 113);
    c.ln2_tail = WideFromFraction(kLn2, kConstantWords, 113);
    c.inverse_ln2 = one / ln2;
    c.half_pi = Scaled(WideFromFraction(kPiOverFour, kConstantWords, 0), 1);
    // Every factorial up to 34! has at most 128 bits besides its factors 2,
    // so each one is exact and each coefficient has one rounding.
    Wide factorial = one;
    for (int k = 1; k <= 33; ++k) {
        factorial = factorial * WideFromInt(k);
        Wide inverse = one / factorial;
        if (k >= 2 && k - 2 < kExpTerms)
            c.exp[k - 2] = inverse;
        if (k % 2 == 1 && k >= 3 && (k - 3) / 2 < kSinTerms)
            c.sin[(k - 3) / 2] = (k / 2) % 2 == 1 ? -inverse : inverse;
        if (k % 2 == 0 && (k - 2) / 2 < kCosTerms)
            c.cos[(k - 2) / 2] = (k / 2) % 2 == 1 ? -inverse : inverse;
    }
    for (int k = 1; k <= kAtanhTerms; ++k)
        c.atanh[k - 1] = one / WideFromInt(2 * k + 1);
    return c;
}

const Constants& Constant()
{
    static const Constants constants = MakeConstants();
    return constants;
}

// c[0] + t (c[1] + t (c[2] + ...)).
Wide Horner(const Wide* c, int count, const Wide& t)
{
    Wide sum = c[count - 1];
    for (int i = count - 2; i >= 0; --i)
        sum = c[i] + t * sum;
    return sum;
}

Kind KindOf(Extended x)
{
    return extended_parts::Unpack(x).kind;
}

// A NaN argument is the result, quieted; a signalling one raises the
// invalid flag on the way, as the x87 does.
Extended FromNaN(Extended nan)
{
    if (KindOf(nan) == Kind::kSignalingNaN)
        ExtendedFlags |= fpflag::kInvalid;
    return extended_parts::Quieted(nan);
}

const Extended kOne = Extended::Bits(false, Extended::kBias, Extended::kIntegerBit);

// A value of the sum's form: head + tail, rounded once at the end.
struct Split {
    Wide head;
    Wide tail;
};

// The fast sum errs by 2^-124 of the true value; the rounding test allows
// for twice that, and for the rounding of the sum itself (b jammed where it
// lies more than 2^-190 below a).
constexpr int kFastErrorBits = 122;

using Slow = Extended (*)(Extended);

// head + tail rounded once when that rounding is sure; else x the slow way.
Extended Surely(const Wide& head, const Wide& tail, Slow slow, Extended x)
{
    Extended result;
    if (!XmathSlowPathForced && SurelyRoundedSum(head, tail, kFastErrorBits, result))
        return result;
    return slow(x);
}

Extended RoundedSplit(Split s, bool negative, Slow slow, Extended x)
{
    if (negative) {
        s.head = -s.head;
        s.tail = -s.tail;
    }
    return Surely(s.head, s.tail, slow, x);
}

// sin r = r + r^3 (-1/6 + r^2/120 - ...) for |r| <= pi/4.
Split SinOfReduced(const Wide& r)
{
    Wide r2 = r * r;
    return {r, r * r2 * Horner(Constant().sin, kSinTerms, r2)};
}

// cos r = 1 + r^2 (-1/2 + r^2/24 - ...) for |r| <= pi/4.
Split CosOfReduced(const Wide& r)
{
    Wide r2 = r * r;
    return {WideFromInt(1), r2 * Horner(Constant().cos, kCosTerms, r2)};
}

struct Reduced {
    Wide r;        // |r| <= pi/4
    int quadrant;  // |x| = r + quadrant * pi/2 modulo 2 pi
};

// |x| reduced by pi/2. Eight words of 2/pi give a product whose part below
// the point is exact to 2^-320, while no extended value comes nearer to a
// multiple of pi/2 than about 2^-76 (the test searching every binade by
// continued fractions finds none), so r keeps its 128 bits.
Reduced ReducedByHalfPi(Extended x)
{
    Wide w = WideFromExtended(x);
    w.sign = false;
    if (w.exponent < -1)
        return {w, 0};
    constexpr int kWords = 8;
    std::uint64_t product[kWords + 1];
    HalfPiFraction f = TimesTwoOverPi(x, kWords, product);
    Wide fraction = WideFromInteger(product, kWords + 1, -f.point);
    fraction.sign = f.negative;
    return {fraction * Constant().half_pi, f.quadrant};
}

// The arguments of sin and cos that need no reduction: a NaN is passed on,
// an infinity or an unsupported encoding is invalid, a zero gives `ofZero`.
// False for a finite non-zero x.
bool TrigSpecial(Extended x, Extended ofZero, Extended& result)
{
    switch (KindOf(x)) {
    case Kind::kQuietNaN:
    case Kind::kSignalingNaN:
        result = FromNaN(x);
        return true;
    case Kind::kInfinity:
    case Kind::kUnsupported:
        result = Invalid();
        return true;
    case Kind::kZero:
        result = ofZero;
        return true;
    case Kind::kFinite:
        break;
    }
    return false;
}

}  // namespace

Extended Sin(Extended x)
{
    Extended special;
    if (TrigSpecial(x, x, special))
        return special;
    Reduced reduced = ReducedByHalfPi(x);
    Split s = reduced.quadrant % 2 == 0 ? SinOfReduced(reduced.r) : CosOfReduced(reduced.r);
    return RoundedSplit(s, (reduced.quadrant >= 2) != x.sign, SlowSin, x);
}

Extended Cos(Extended x)
{
    Extended special;
    if (TrigSpecial(x, kOne, special))
        return special;
    Reduced reduced = ReducedByHalfPi(x);
    Split s = reduced.quadrant % 2 == 0 ? CosOfReduced(reduced.r) : SinOfReduced(reduced.r);
    return RoundedSplit(s, reduced.quadrant == 1 || reduced.quadrant == 2, SlowCos, x);
}

// e^x = 2^n e^r with n the integer nearest to x / ln 2 and r = x - n ln 2,
// |r| <= 0.3466; e^r = 1 + r + r^2 (1/2 + r/6 + ...). The head n ln2_head is
// exact and so is x minus it (both lie on the grid of 2^-113 and their
// difference is below 1), so r is exact to 2^-128 relative and 2^-226
// absolute.
Extended Exp(Extended x)
{
    switch (KindOf(x)) {
    case Kind::kQuietNaN:
    case Kind::kSignalingNaN:
        return FromNaN(x);
    case Kind::kUnsupported:
        return Invalid();
    case Kind::kInfinity:
        return x.sign ? Extended::Bits(false, 0, 0) : x;
    case Kind::kZero:
        return kOne;
    case Kind::kFinite:
        break;
    }
    // From 2^14 on the result lies far beyond the format either way.
    if (x.exponent >= Extended::kBias + 14)
        return Rounded(false, x.sign ? -100000 : 100000, Extended::kIntegerBit, 0);
    const Constants& c = Constant();
    Wide w = WideFromExtended(x);
    std::int64_t n = NearestInt(w * c.inverse_ln2);
    Wide nw = WideFromInt(n);
    Wide r = (w - nw * c.ln2_head) - nw * c.ln2_tail;
    Wide tail = r + r * r * Horner(c.exp, kExpTerms, r);
    int power = static_cast<int>(n);
    return Surely(Scaled(WideFromInt(1), power), Scaled(tail, power), SlowExp, x);
}

// ln x = k ln 2 + ln m with m in [sqrt(1/2), sqrt 2], and with u = m - 1,
// s = u / (2 + u): ln m = 2 atanh s = u - u s + 2 s^3 (1/3 + s^2/5 + ...).
// For k = 0 the head is u itself, exact, so a value near 1 rounds right.
Extended Ln(Extended x)
{
    switch (KindOf(x)) {
    case Kind::kQuietNaN:
    case Kind::kSignalingNaN:
        return FromNaN(x);
    case Kind::kUnsupported:
        return Invalid();
    case Kind::kZero:
        ExtendedFlags |= fpflag::kZeroDivide;
        return Extended::Bits(true, Extended::kExponentAll, Extended::kIntegerBit);
    case Kind::kInfinity:
    case Kind::kFinite:
        break;
    }
    if (x.sign)
        return Invalid();
    if (IsInfinite(x))
        return x;
    if (x.exponent == Extended::kBias && x.significand == Extended::kIntegerBit)
        return Extended::Bits(false, 0, 0);
    constexpr std::uint64_t kSqrt2 = 0xB504F333F9DE6484;  // sqrt 2 * 2^63, cut
    const Constants& c = Constant();
    Wide m = WideFromExtended(x);
    int k = m.exponent;
    m.exponent = 0;
    if (m.high > kSqrt2) {
        m.exponent = -1;
        ++k;
    }
    Wide u = m - WideFromInt(1);
    Wide s = u / (u + WideFromInt(2));
    Wide s2 = s * s;
    Wide tail = Scaled(s * s2, 1) * Horner(c.atanh, kAtanhTerms, s2) - u * s;
    if (k == 0)
        return Surely(u, tail, SlowLn, x);
    Wide kw = WideFromInt(k);
    return Surely(kw * c.ln2_head, (u + tail) + kw * c.ln2_tail, SlowLn, x);
}
