// e^x = 2^(n/N) e^r, N = kExpPowerCount = 2^10, with n the integer nearest
// to N x / ln 2 and r = x - n ln 2/N; 2^(n/N) = 2^(n >> 10) 2^(j/N) with
// j = n & (N - 1) from a table, and e^r = 1 + r + r^2 (1/2 + r/6 + ... +
// r^6/8!) in fixed point. The table of 1024 powers (16 KB) keeps r so small
// that the series has seven terms, three of them summed in fixed point and
// four in a word.
//
// Why the result errs by less than 2^-107 of itself before its rounding:
// - n: N/ln 2 is cut to 64 bits, so N x / ln 2 is found within 2^-38.4
//   (x is below 2^14) and n is the nearest integer, or next to it when
//   that value lies within 2^-38.4 of a half: |r| <= (1/2 + 2^-38.4)
//   ln 2/N < 0.000339 < 2^-11.52.
// - r: x is cut to the grid of 2^-124 and n ln 2/N (ln 2/N to 2^-188, n
//   below 2^25) too, so r errs by less than 2^-123. The sum is formed
//   modulo 2^128, which loses nothing: r itself is far inside the range.
//   An error d in r is a relative error of about d in e^r.
// - The series: the terms left out sum to less than 1.01 r^9/9! <
//   2^-122.1; the rest of e^r's evaluation (the error of r, Horner's rule
//   (fixed.h) and two products, with every coefficient at most 1/2) adds
//   less than 2^-122 in fixed point, and the levels of Horner's rule in a
//   word (kExpWordLevels on, below 1/5! + 2^-20 < 2^-6 = 2^(63 -
//   kExpWordPoint)) less than 11 2^-69 |r|^3 r^2 < 2^-123.1 more.
// - e^r >= 0.9996; times 2^(j/N), at most 2 and within 2^-125, and cut
//   once more, F lies within 2^-107 of the true value, relatively. The
//   scaling by 2^(n >> 10) is exact, and the one rounding, with the test
//   that it is sure, is Evaluated's, over- and underflow included.
#include <cassert>

#include "constants.h"
#include "evaluation.h"
#include "extended_parts.h"
#include "fixed.h"
#include "xmath.h"
#include "xmath_tables.h"

namespace {

constexpr int kExpWordLevels = 3;
constexpr int kExpWordPoint = 69;

// The integer nearest to N x / ln 2 for a finite |x| < 2^14, from x's
// significand m and the power q with x = +-m 2^q, a half rounding up.
std::int64_t NearestSteps(bool negative, std::uint64_t m, int q)
{
    // N x / ln 2 = m kExpPowersOverLn2 2^(q - 53), q <= -50; below 1/2 when
    // the shift passes 128, as m kExpPowersOverLn2 < 2^128.
    const int shift = 63 - kExpTableBits - q;
    if (shift > 128)
        return 0;
    const multiword::Product p = multiword::Multiply64(m, kExpPowersOverLn2);
    // p 2^-(shift - 1), whose lowest bit is the half, from the high word:
    // shift - 1 >= 102.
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

Fixed ExpSeries(const Fixed& r)
{
    return Horner<kExpWordLevels, kExpWordPoint>(kExpSeries, r);
}

Split ExpValue(Extended x)
{
    // A denormal has the weight of the least exponent.
    const int q = (x.exponent == 0 ? 1 : x.exponent) - Extended::kBias - 63;
    const std::int64_t n = NearestSteps(x.sign, x.significand, q);
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const Fixed n_steps = TimesCut(magnitude, kLn2OverExpPowers);
    const Fixed r = FixedModulo(x.sign, x.significand, q) - (n < 0 ? -n_steps : n_steps);
    const Fixed one{std::uint64_t{1} << 60, 0};
    const Fixed er = one + r + (r * r) * ExpSeries(r);
    const Fixed f = FixedAt(kExpPowers[n & (kExpPowerCount - 1)]) * er;
    return {Scaled(Float128FromFixed(f), static_cast<int>(n >> kExpTableBits)), Float128{}};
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
