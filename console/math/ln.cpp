// ln x = k ln 2 + ln y with x = 2^k y, y in [sqrt(1/2), sqrt 2]; then
// y = c (1 + r) / inverse at the point c = j/128 nearest to y, where
// inverse, 1/c to 15 bits, is the table's: ln y = -ln inverse + ln(1 + r),
// with r = y inverse - 1 exact and ln(1 + r) = r + r Q(r),
// Q(r) = -r/2 + r^2/3 - ... - r^13/14, in fixed point.
//
// Why the result errs by less than 2^-107 of itself before its rounding:
// - |y - c| <= 1/256 and c inverse is within 2^-15.5 of 1, so |r| < 0.00552
//   < 2^-7.5 (|r| <= 1/256 at c = 1, where inverse is 1); y inverse has at
//   most 80 bits, so r is exact on the grid.
// - The terms left out sum to less than 1.01 |r|^15/15 < 2^-116.3; Horner's
//   rule (fixed.h) and the products add less than 2^-122, all absolute.
// - At c = 1 with k = 0 the result is r (1 + Q): r is the exact head, so
//   the error is Q's, relatively: less than 1.01 r^14/15 + 2^-122 < 2^-115.
// - At any other point with k = 0 y lies 1/256 or more from 1, so |ln x| >=
//   ln(1 + 1/256) > 2^-8.01: the sum, within 2^-116.3 + 2^-125 (the table's
//   logarithm), is within 2^-108 relatively.
// - For k != 0, |ln x| >= ln 2 - ln sqrt 2 > 0.34, and the sum k ln 2 +
//   ln y is formed in one signed word of 128 bits on the grid of 2^-113
//   (kLnSumShift): |k ln 2| < 11400 < 2^13.48 and |ln y| < 0.35 keep it
//   below 2^126.5 there. k ln 2 is cut there (ln 2 to 2^-177, |k| < 2^15:
//   within 2^-113 + 2^-162), and ln y cut there too (2^-113 more, beside
//   its own error, less than 2^-116 as above): within 2^-111.8 absolute,
//   so 2^-110.2 relatively. With no Float128 sum or product to follow, the
//   value has no tail.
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
    const Fixed q = r * LnSeries(r);
    if (k == 0 && j == 128) {
        const Float128 head = Float128FromFixed(r);
        return {head, head * Float128FromFixed(q)};
    }
    const Fixed f = FixedAt(kLnOfInverse[j - kLnFirstPoint]) + r + r * q;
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
