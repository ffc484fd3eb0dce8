#include "series.h"

#include "xmath_tables.h"

namespace {

constexpr int kSinWordLevels = 8;
constexpr int kSinWordPoint = 119;
constexpr int kCosWordLevels = 8;
constexpr int kCosWordPoint = 115;

Constants MakeConstants()
{
    Constants c;
    c.ln2_head = WideFromFractionCut(kLn2, kConstantWords, 0, 113);
    c.ln2_tail = WideFromFraction(kLn2, kConstantWords, 113);
    c.half_pi = Scaled(WideFromFraction(kPiOverFour, kConstantWords, 0), 1);
    return c;
}

}  // namespace

const Constants& Constant()
{
    static const Constants constants = MakeConstants();
    return constants;
}

Fixed SinSeries(const Fixed& z)
{
    return Horner<kSinWordLevels, kSinWordPoint>(kSinSeries, z);
}

Fixed CosSeries(const Fixed& z)
{
    return Horner<kCosWordLevels, kCosWordPoint>(kCosSeries, z);
}

// sin r = r + r S(z), z = r^2, S(z) = z (-1/6 + z/120 - ... - z^12/27!).
// The terms left out, r^29/29! and on, are below 2^-112.6 of r, and so
// below 2^-112.4 of sin r (r / sin r <= 1.11 for |r| <= pi/4). On the grid
// z errs by 2^-121.6 (from the error of `fixed` and the cut of the square)
// and S by less than 2^-121 (Horner's rule at z <= 5/8, fixed.h) in fixed
// point, and by less than 11 2^-119 z^8 < 2^-121.1 more from the levels
// in a word (kSinWordLevels on, below 1/19! < 2^-56 = 2^(63 -
// kSinWordPoint)): less than 2^-120 in all, which the factor r, exact as
// the head has it, keeps below 2^-120.2 of sin r.
Split SinOfReduced(const Wide& r, const Fixed& fixed)
{
    const Fixed z = fixed * fixed;
    return {r, r * WideFromFixed(z * SinSeries(z))};
}

// cos r = 1 + C(z), C(z) = z (-1/2 + z/24 - ... + z^13/28!). The terms left
// out, r^30/30! and on, are below 2^-118, absolute, and the evaluation errs
// by less than 2^-121 in fixed point and 11 2^-115 z^9 < 2^-117.8 from the
// levels in a word (kCosWordLevels on, below 1/18! < 2^-52 = 2^(63 -
// kCosWordPoint)), of a result at least cos(pi/4) > 0.7: within 2^-116.
Split CosOfReduced(const Fixed& fixed)
{
    const Fixed z = fixed * fixed;
    return {WideFromInt(1), WideFromFixed(z * CosSeries(z))};
}
