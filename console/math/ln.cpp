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
// - For k != 0, |ln x| >= ln 2 - ln sqrt 2 > 0.34, and k ln 2 is exact in
//   its head to 113 bits and within 2^-128 of itself in its tail: within
//   2^-114.
#include "extended_parts.h"
#include "fast_path.h"
#include "fixed.h"
#include "slow_path.h"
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
    return RoundedSurely(LnValue(x), SlowLn, x);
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
    const Wide w = WideFromExtended(x);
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
        const Wide head = WideFromFixed(r);
        return {head, head * WideFromFixed(q)};
    }
    const Fixed f = FixedAt(kLnOfInverse[j - kLnFirstPoint]) + r + r * q;
    if (k == 0)
        return {WideFromFixed(f), Wide{}};
    const Constants& c = Constant();
    const Wide kw = WideFromInt(k);
    return {kw * c.ln2_head, kw * c.ln2_tail + WideFromFixed(f)};
}
