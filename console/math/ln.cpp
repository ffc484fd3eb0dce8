// ln x = k ln 2 + ln y with x = 2^k y, y in [sqrt(1/2), sqrt 2]; then
// y = c (1 + r) / inverse at the point c = j/128 nearest to y, where
// inverse, 1/c to 15 bits, is the table's: ln y = -ln inverse + ln(1 + r),
// with r = y inverse - 1 exact.
// - Near 1 (k = 0, c = 1) ln(1 + r) = r + r Q(r), Q(r) = -r/2 + r^2/3 -
//   ... - r^13/14, in fixed point, r the head and r Q the tail, so that the
//   value is as close relatively as it is absolutely.
// - Anywhere else two more reductions, by the factors 1 - j2 2^-14 and
//   1 - j3 2^-21 with j2 and j3 the nearest integers to r 2^14 and then to
//   the r they leave times 2^21, bring r below 2^-21.97, each with its
//   logarithm from a table: ln(1 + r) = r - r^2/2 + r^3 (1/3 - r/4 +
//   r^2/5), in words (fixed.h), as exp's series is.
//
// Why the result errs by less than 2^-107 of itself before its rounding:
// - |y - c| <= 1/256 and c inverse is within 2^-15.5 of 1, so |r| < 0.00552
//   < 2^-7.5 (|r| <= 1/256 at c = 1, where inverse is 1); y inverse has at
//   most 80 bits, so r is exact on the grid of 2^-79.
// - Near 1: the terms left out sum to less than 1.01 |r|^15/15; Horner's
//   rule (fixed.h) and the product add less than 2^-122: r is the exact
//   head, so the error is Q's, relatively: less than 1.01 r^14/15 + 2^-122
//   < 2^-115.
// - The second reduction: |j2| <= round(0.00552 2^14) = 90, and r less j2
//   2^-14 is at most 2^-15, so the new r = (1 + r)(1 - j2 2^-14) - 1 = (r -
//   j2 2^-14) - r j2 2^-14 is below 2^-15 + 0.00552 90.5 2^-14 < 2^-14 and
//   exact on the grid of 2^-93. The third: |j3| <= 128, the r it leaves
//   below 2^-22 + 2^-14 128 2^-21 < 2^-21.97 and exact on 2^-114. Each
//   product is exact in 128 bits (below 2^123.1 in units of 2^-124).
// - The series: the terms left out sum to less than 1.01 r^6/6 < 2^-134;
//   r^2/2 errs by less than 2^-123, and r^3 Q, Q < 1/3 + 2^-24 < 2^-1.58
//   in a word on 2^-64, by less than 2^-124.5 2^-1.58 + 2^-65.9 6 2^-64 +
//   2^-124 < 2^-123.3 (fixed.h); with the three tables' logarithms, each
//   within 2^-125, ln y lies within 2^-121.6, absolutely.
// - With k = 0 away from 1 y lies 1/256 or more from 1, so |ln x| >=
//   ln(1 + 1/256) > 2^-8.01: within 2^-113.5 relatively.
// - For k != 0, |ln x| >= ln 2 - ln sqrt 2 > 0.34, and the sum k ln 2 +
//   ln y is formed in one signed word of 128 bits on the grid of 2^-113
//   (kLnSumShift): |k ln 2| < 11400 < 2^13.48 and |ln y| < 0.35 keep it
//   below 2^126.5 there. k ln 2 is cut there (ln 2 to 2^-177, |k| < 2^15:
//   within 2^-113 + 2^-162), and ln y cut there too (2^-113 more, beside
//   its own 2^-121.6): within 2^-111.9 absolute, so 2^-110.3 relatively.
//   With no Float128 sum or product to follow, the value has no tail.
#include <cassert>

#include "constants.h"
#include "evaluation.h"
#include "extended_parts.h"
#include "fixed.h"
#include "xmath.h"
#include "xmath_tables.h"

namespace {

constexpr int kLnWordLevels = 7;
constexpr int kLnWordPoint = 66;
// The short series' Q on the grid of its word (fixed.h).
constexpr int kLnQPoint = 64;

// r less j 2^-bits, j the integer nearest to r 2^bits (a half rounding
// up), less r j 2^-bits: (1 + r)(1 - j 2^-bits) - 1, exact when r's grid
// is 2^-(124 - bits) or coarser and |r j| stays below 2^127 2^-124.
Int128 Reduced(Int128 r, int bits, int& j)
{
    j = static_cast<int>((r + (Int128{1} << (123 - bits))) >> (124 - bits));
    return r - (Int128{j} << (124 - bits)) - ((r * j) >> bits);
}

}  // namespace

Extended Ln(Extended x)
{
    static constexpr SpecialResults kSpecial = {[](Extended) {
                                                    ExtendedFlags |= fpflag::kZeroDivide;
                                                    return Extended::Infinity(true);
                                                },
                                                [](Extended infinity) {
                                                    return infinity.sign ? extended_parts::Invalid() : infinity;
                                                }};
    Extended special;
    if (SpecialOperand(x, kSpecial, special))
        return special;
    if (x.sign)
        return extended_parts::Invalid();
    if (x == Extended::One())
        return Extended::Zero();
    return Evaluated(x, LnValue, LnAt);
}

Fixed LnSeries(const Fixed& r)
{
    return Horner<kLnWordLevels, kLnWordPoint>(kLnSeries, r);
}

Fixed LnShortSeries(const Fixed& r)
{
    return r - HalfSquare(r) + CubeTimes<kLnQPoint>(r, kLnShortSeries);
}

Split LnValue(Extended x)
{
    // x = 2^k m 2^-63 with m's top bit set; y = m 2^-63, or half that, with
    // k one more, from sqrt 2 on. In fixed point y inverse 2^-15 is
    // m inverse 2^(124 - 63 - 15), or 2^45 for the half.
    const Float128 w = Float128FromExtended(x);
    int k = w.exponent;
    const std::uint64_t m = w.high;
    int scale = 46;
    if (m > kSqrt2) {
        ++k;
        scale = 45;
    }
    // j = round(128 y) = round(m 2^(scale - 102)).
    const int j = static_cast<int>(((m >> (101 - scale)) + 1) >> 1);
    const multiword::Product p = multiword::Multiply64(m, kLnInverse[j - kLnFirstPoint]);
    const Fixed r = Fixed{(p.high << scale) | (p.low >> (64 - scale)), p.low << scale} -
                    Fixed{std::uint64_t{1} << 60, 0};
    if (k == 0 && j == 128) {
        const Float128 head = Float128FromFixed(r);
        return {head, head * Float128FromFixed(r * LnSeries(r))};
    }
    int j2 = 0, j3 = 0;
    const Int128 r2 = Reduced(static_cast<Int128>(fixed_detail::Whole(r)), kLnSecondBits, j2);
    const Fixed r3 = fixed_detail::FromWhole(static_cast<Uint128>(Reduced(r2, kLnThirdBits, j3)));
    const Fixed logs = FixedAt(kLnOfInverse[j - kLnFirstPoint]) + FixedAt(kLnOfSecond[j2 + kLnSecondReach]) +
                       FixedAt(kLnOfThird[j3 + kLnThirdReach]);
    const Fixed f = logs + LnShortSeries(r3);
    if (k == 0)
        return {Float128FromFixed(f), Float128{}};
    // In the fixed point's words, both scaled by 2^-11: k ln 2 2^-11 is k
    // times ln 2 2^177 2^-188, and f moves 11 bits down.
    const std::uint64_t magnitude = k < 0 ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
    const Fixed k_ln2 = TimesCut(magnitude, kLn2Cut);
    const Fixed f_down = fixed_detail::FromWhole(
        static_cast<Uint128>(static_cast<Int128>(fixed_detail::Whole(f)) >> kLnSumShift));
    const Fixed sum = (k < 0 ? -k_ln2 : k_ln2) + f_down;
    return {Scaled(Float128FromFixed(sum), kLnSumShift), Float128{}};
}

// ln x = k ln 2 + ln m with m in [sqrt(1/2), sqrt 2]; then m = c t /
// inverse at the point c = j/32 nearest to m, where inverse, 1/c to 15
// bits, is SlowLnInverse(j) 2^-15: ln m = ln t - ln inverse, the second
// from the table. t = m inverse, of at most 80 bits, and u = t - 1 are
// exact; |m - c| <= 1/64 and c inverse lies within 2^-16.5 of 1, so |u| <
// 0.0218. With s = u / (2 + u), |s| < 0.0111 < 2^-6.5: ln t = 2 atanh s =
// 2 (s + s^3/3 + s^5/5 + ...), each term at most 2^-13 of the one before.
// - k = 0, c = 1: ln m is the series alone.
// - k = 0, c != 1: |m - 1| >= 1/64, so |ln m| > 2^-6.02, while the table's
//   entry (below 0.35, cut to 1088 bits and then to P) and the series
//   (below 0.0221, within a few u of itself) err by less than 0.5 u
//   absolute: within 2^6.02 0.5 u + u < 34 u of ln m.
// - k != 0: the result is at least half of |k| ln 2, so the error u of
//   k ln 2 counts as 2u of it, and that of ln m, below 0.5 u absolute,
//   as u more.
LongFloat LnAt(Extended x, int words)
{
    assert(extended_parts::IsFiniteNonzero(x) && !x.sign && words <= kLongMostWords);
    LongFloat m = LongFloatFromExtended(x, words);
    long k = m.exponent;
    m.exponent = 0;
    if (m.m[0] > kSqrt2) {
        m.exponent = -1;
        ++k;
    }
    // j = round(32 m) = round(m.m[0] 2^(exponent - 58)).
    const int j = static_cast<int>(((m.m[0] >> (57 - m.exponent)) + 1) >> 1);
    const LongFloat t = Scaled(m * LongFloatFromInt(static_cast<std::int64_t>(SlowLnInverse(j)), words), -15);
    const LongFloat u = t - LongFloatFromInt(1, words);
    const LongFloat s = u / (u + LongFloatFromInt(2, words));
    const LongFloat s2 = s * s;
    LongFloat sum = s;
    LongFloat power = s;
    for (int n = 3;; n += 2) {
        power = power * s2;
        const LongFloat term = power / static_cast<std::uint64_t>(n);
        if (Negligible(term, sum))
            break;
        sum = sum + term;
    }
    LongFloat ln_m = Scaled(sum, 1);
    if (j != 32) {
        // ln inverse is positive below c = 1 and negative above it.
        LongFloat ln_inverse = LongFloatFromFraction(kSlowLnOfInverse[j - kSlowLnFirstPoint], kSlowLnWords, 0,
                                                     0, words);
        ln_inverse.sign = j > 32;
        ln_m = ln_m - ln_inverse;
    }
    if (k == 0)
        return ln_m;
    return LongFloatFromInt(k, words) * ConstantsAt(words).ln2 + ln_m;
}
