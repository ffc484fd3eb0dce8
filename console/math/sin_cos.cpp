// sin x and cos x, fast and slow: the reduction of x by pi/2 (reduction.h)
// to r with |r| <= pi/4 and a quadrant, and the series of sin r or cos r,
// sin x being sin r in the even quadrants and cos r in the odd ones, cos x
// the other way round.
//
// Why the fast value errs by less than 2^-107 of the result before its
// rounding: r is within 2^-110.9 of itself (reduction.cpp), which moves
// sin r and cos r by no more, relatively, and the series are within 2^-112
// of the result (SinOfReduced and CosOfReduced): less than 2^-107 in all.
#include <cassert>

#include "constants.h"
#include "evaluation.h"
#include "extended_parts.h"
#include "reduction.h"
#include "xmath.h"
#include "xmath_tables.h"

namespace {

constexpr int kSinWordLevels = 8;
constexpr int kSinWordPoint = 119;
constexpr int kCosWordLevels = 8;
constexpr int kCosWordPoint = 115;

}  // namespace

Fixed SinSeries(const Fixed& z)
{
    return Horner<kSinWordLevels, kSinWordPoint>(kSinSeries, z);
}

Fixed CosSeries(const Fixed& z)
{
    return Horner<kCosWordLevels, kCosWordPoint>(kCosSeries, z);
}

namespace {

// sin r = r + r S(z), z = r^2, S(z) = z (-1/6 + z/120 - ... - z^12/27!).
// The terms left out, r^29/29! and on, are below 2^-112.6 of r, and so
// below 2^-112.4 of sin r (r / sin r <= 1.11 for |r| <= pi/4). On the grid
// z errs by 2^-121.6 (from the error of `fixed` and the cut of the square)
// and S by less than 2^-121 (Horner's rule at z <= 5/8, fixed.h) in fixed
// point, and by less than 11 2^-119 z^8 < 2^-121.1 more from the levels
// in a word (kSinWordLevels on, below 1/19! < 2^-56 = 2^(63 -
// kSinWordPoint)): less than 2^-120 in all, which the factor r, exact as
// the head has it, keeps below 2^-120.2 of sin r.
Split SinOfReduced(const Float128& r, const Fixed& fixed)
{
    const Fixed z = fixed * fixed;
    return {r, r * Float128FromFixed(z * SinSeries(z))};
}

// cos r = 1 + C(z), C(z) = z (-1/2 + z/24 - ... + z^13/28!). The terms left
// out, r^30/30! and on, are below 2^-118, absolute, and the evaluation errs
// by less than 2^-121 in fixed point and 11 2^-115 z^9 < 2^-117.8 from the
// levels in a word (kCosWordLevels on, below 1/18! < 2^-52 = 2^(63 -
// kCosWordPoint)), of a result at least cos(pi/4) > 0.7: within 2^-116.
// The sum 1 + C, below 1 and on the grid, is exact, and so is its Float128.
Split CosOfReduced(const Fixed& fixed)
{
    const Fixed z = fixed * fixed;
    const Fixed one{std::uint64_t{1} << 60, 0};
    return {Float128FromFixed(one + z * CosSeries(z)), Float128{}};
}

// sin r = r - r^3/3! + ... and cos r = 1 - r^2/2! + ... for |r| <= pi/4,
// from the first term and the k of its factorial: each term is at most
// 0.11 of the one before but for the second of the cosine (0.31).
LongFloat TrigSeries(const LongFloat& r, const LongFloat& first, int k)
{
    const LongFloat r2 = r * r;
    LongFloat sum = first;
    LongFloat term = first;
    for (++k;; k += 2) {
        term = -(term * r2 / static_cast<std::uint64_t>(k * (k + 1)));
        if (Negligible(term, sum))
            return sum;
        sum = sum + term;
    }
}

// sin or cos of x: |x| = r + quadrant pi/2 modulo 2 pi with |r| <= pi/4.
// f, the reduced argument over pi/2, is exact to 2^(192 - 64 (words + 5))
// = 2^-(P+128), and no extended value lies nearer than 2^-77 to a multiple
// of pi/2, so f errs by less than 2^-(P+51) of itself and r = f pi/2 by 2u.
LongFloat TrigAt(Extended x, int words, bool cosine)
{
    assert(extended_parts::IsFiniteNonzero(x) && words <= kLongMostWords);
    LongFloat r = LongFloatFromExtended(x, words);
    r.sign = false;
    int quadrant = 0;
    if (r.exponent >= -1) {
        const int reduction = words + 5;
        std::uint64_t product[kReductionMostWords + 1];
        HalfPiFraction f = TimesTwoOverPi(x, reduction, product);
        r = LongFloatFromInteger(product, reduction + 1, -f.point, words) * ConstantsAt(words).half_pi;
        r.sign = f.negative;
        quadrant = f.quadrant;
    }
    if (cosine)
        quadrant = (quadrant + 1) % 4;
    LongFloat y = quadrant % 2 == 0 ? TrigSeries(r, r, 1) : TrigSeries(r, LongFloatFromInt(1, words), 0);
    // cos x = sin(x + pi/2) for either sign of x; sin is odd.
    const bool negative = (quadrant >= 2) != (x.sign && !cosine);
    y.sign = y.sign != negative;
    return y;
}

}  // namespace

Extended Sin(Extended x)
{
    static constexpr SpecialResults kSpecial = {[](Extended zero) { return zero; },
                                                [](Extended) { return extended_parts::Invalid(); }};
    Extended special;
    if (SpecialOperand(x, kSpecial, special))
        return special;
    return Evaluated(x, SinValue, SinAt);
}

Extended Cos(Extended x)
{
    static constexpr SpecialResults kSpecial = {[](Extended) { return Extended::One(); },
                                                [](Extended) { return extended_parts::Invalid(); }};
    Extended special;
    if (SpecialOperand(x, kSpecial, special))
        return special;
    return Evaluated(x, CosValue, CosAt);
}

Split SinValue(Extended x)
{
    Reduced reduced = ReducedByHalfPi(x);
    Split s = reduced.quadrant % 2 == 0 ? SinOfReduced(reduced.r, reduced.fixed) : CosOfReduced(reduced.fixed);
    return WithSign(s, (reduced.quadrant >= 2) != x.sign);
}

Split CosValue(Extended x)
{
    Reduced reduced = ReducedByHalfPi(x);
    Split s = reduced.quadrant % 2 == 0 ? CosOfReduced(reduced.fixed) : SinOfReduced(reduced.r, reduced.fixed);
    return WithSign(s, reduced.quadrant == 1 || reduced.quadrant == 2);
}

LongFloat SinAt(Extended x, int words)
{
    return TrigAt(x, words, false);
}

LongFloat CosAt(Extended x, int words)
{
    return TrigAt(x, words, true);
}
