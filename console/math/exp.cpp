// e^x = 2^(n/N) e^r, N = 2^kExpStepBits = 2^21, with n the integer nearest
// to N x / ln 2 and r = x - n ln 2/N; n = k 2^21 + i 2^14 + j 2^7 + l, and
// 2^(n/N) = 2^k 2^(i/2^7) 2^(j/2^14) 2^(l/2^21), the three powers from
// tables of 128 (2 KB each), which leave r so small that e^r = 1 + r +
// r^2/2 + r^3 Q(r), Q(r) = 1/6 + r/24 + r^2/120, takes only products of
// single words beside the sums in fixed point: r^2/2 from r's top word and
// the rest, r^3 and Q in a word each (fixed.h). Of the fixed point's
// products there remain the powers' two, off the path of r, and the final
// one.
//
// Why the result errs by less than 2^-107 of itself before its rounding:
// - n: N/ln 2 is cut to 64 bits, so N x / ln 2 is found within 2^-27.4
//   (x is below 2^14) and n is the nearest integer, or next to it when
//   that value lies within 2^-27.4 of a half.
// - r: x is cut to the grid of 2^-124 and n ln 2/N (ln 2/N to 2^-188, n
//   below 2^36) too, so r errs by less than 2^-123, and |r| <= (1/2 +
//   2^-27.4) ln 2/N + 2^-123 < 1.653e-7 < 2^-22.52. The sum is formed
//   modulo 2^128, which loses nothing: r itself is far inside the range.
//   An error d in r is a relative error of about d in e^r.
// - The series: the terms left out sum to less than 1.01 r^6/720 <
//   2^-144. ExpSeries' comment bounds the rest: r^2/2 within 2^-123 and
//   r^3 Q within 2^-123.4, so e^r (1 + r exact) within 2^-122.1 beyond d.
// - The powers, each within 2^-125 and below 2, 1.0054 and 1.00005, their
//   products cut twice: within 2^-121.4 of 2^(i/2^7 + j/2^14 + l/2^21) >=
//   1. Times e^r >= 0.9999998 and cut once more, F lies within 2^-120.2 of
//   the true value, relatively. The scaling by 2^k is exact, and the one
//   rounding, with the test that it is sure, is Evaluated's, over- and
//   underflow included.
#include <cassert>

#include "constants.h"
#include "evaluation.h"
#include "extended_parts.h"
#include "fixed.h"
#include "xmath.h"
#include "xmath_tables.h"

namespace {

// Q on the grid of its word (fixed.h).
constexpr int kExpQPoint = 65;

// The integer nearest to N x / ln 2 for a finite |x| < 2^14, from x's
// significand m and the power q with x = +-m 2^q, a half rounding up.
std::int64_t NearestSteps(bool negative, std::uint64_t m, int q)
{
    // N x / ln 2 = m kExpStepsOverLn2 2^(q - 42), q <= -50; below 1/2 when
    // the shift passes 128, as m kExpStepsOverLn2 < 2^128.
    const int shift = 63 - kExpStepBits - q;
    if (shift > 128)
        return 0;
    const multiword::Product p = multiword::Multiply64(m, kExpStepsOverLn2);
    // p 2^-(shift - 1), whose lowest bit is the half, from the high word:
    // shift - 1 >= 91.
    const std::uint64_t halves = p.high >> (shift - 1 - 64);
    const auto n = static_cast<std::int64_t>((halves + 1) >> 1);
    return negative ? -n : n;
}

// e^r for |r| <= 0.35 as (e^(r 2^-8))^(2^8): the series e^t = 1 + t +
// t^2/2 + ... of t = r 2^-8 (exact), |t| < 2^-9.5, each term at most
// 2^-9.5 of the one before, so no more than (P + 8)/9.5 < P/9 of them,
// and then 8 squarings. The series errs by less than (1.5 P/9 + 2) u of
// e^t, each squaring doubles the relative error it is given and adds u of
// its own: e^r comes within 2^8 (P/6 + 3) u < 2^(17.5-P) for P up to 1024.
// An error d in r is d/256 in t, and d again in e^r.
constexpr int kExpSquarings = 8;

LongFloat ExpOfReduced(const LongFloat& r)
{
    const int words = r.words;
    const LongFloat t = Scaled(r, -kExpSquarings);
    LongFloat sum = LongFloatFromInt(1, words);
    LongFloat term = t;
    for (int k = 2; !Negligible(term, sum); ++k) {
        sum = sum + term;
        term = term * t / static_cast<std::uint64_t>(k);
    }
    for (int i = 0; i < kExpSquarings; ++i)
        sum = sum * sum;
    return sum;
}

}  // namespace

Extended Exp(Extended x)
{
    static constexpr SpecialResults kSpecial = {[](Extended) { return Extended::One(); },
                                                [](Extended infinity) {
                                                    return infinity.sign ? Extended::Zero() : infinity;
                                                }};
    Extended special;
    if (SpecialOperand(x, kSpecial, special))
        return special;
    // From 2^14 on the result lies far beyond the format either way.
    if (x.exponent >= Extended::kBias + 14)
        return Rounded(false, x.sign ? -100000 : 100000, Extended::kIntegerBit, 0);
    return Evaluated(x, ExpValue, ExpAt);
}

// 1 + r + r^2/2 + r^3 Q(r) for |r| < 2^-21.52, within 2^-122.1: r^2/2
// within 2^-123, and r^3 Q, Q < 1/6 + 2^-26 < 2^-2.58 in a word on 2^-65,
// within 2^-124.5 2^-2.58 + 2^-64.56 6 2^-65 + 2^-124 < 2^-123.4 (fixed.h).
Fixed ExpSeries(const Fixed& r)
{
    const Fixed one{std::uint64_t{1} << 60, 0};
    return one + r + HalfSquare(r) + CubeTimes<kExpQPoint>(r, kExpSeries);
}

Split ExpValue(Extended x)
{
    // A denormal has the weight of the least exponent.
    const int q = (x.exponent == 0 ? 1 : x.exponent) - Extended::kBias - 63;
    const std::int64_t n = NearestSteps(x.sign, x.significand, q);
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const Fixed n_steps = TimesCut(magnitude, kLn2OverExpSteps);
    const Fixed r = FixedModulo(x.sign, x.significand, q) - (n < 0 ? -n_steps : n_steps);
    constexpr std::int64_t kLast = kExpPowerCount - 1;
    const Fixed power = FixedAt(kExpPowers[(n >> (2 * kExpTableBits)) & kLast]) *
                        FixedAt(kExpFinePowers[(n >> kExpTableBits) & kLast]) *
                        FixedAt(kExpFinestPowers[n & kLast]);
    const Fixed f = power * ExpSeries(r);
    return {Scaled(Float128FromFixed(f), static_cast<int>(n >> kExpStepBits)), Float128{}};
}

// e^x = 2^n e^r with n the integer nearest to x / ln 2 and r = x - n ln 2.
// ln 2 is split into a head of P - 16 bits, so that n times it is exact
// for |n| < 2^15, and the rest; x less n times the head is exact too: both
// lie on the grid of 2^-(P-16) (x on that of 2^-65 once n is not 0), and
// their difference is below 1. So r errs by u of itself and u 2^-(P-32)
// absolute at the most.
LongFloat ExpAt(Extended x, int words)
{
    assert(extended_parts::IsFiniteNonzero(x) && x.exponent < Extended::kBias + 14 && words <= kLongMostWords);
    const SlowConstants& c = ConstantsAt(words);
    const LongFloat w = LongFloatFromExtended(x, words);
    const std::int64_t n = NearestInt(w / c.ln2);
    const LongFloat nw = LongFloatFromInt(n, words);
    const LongFloat r = (w - nw * c.ln2_head) - nw * c.ln2_tail;
    return Scaled(ExpOfReduced(r), static_cast<long>(n));
}
