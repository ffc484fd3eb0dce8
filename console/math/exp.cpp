// e^x = 2^(n/64) e^r, with n the integer nearest to 64 x / ln 2 and
// r = x - n ln 2/64; 2^(n/64) = 2^(n >> 6) 2^(j/64) with j = n & 63 from a
// table, and e^r = 1 + r + r^2 (1/2 + r/6 + ... + r^8/10!) in fixed point.
//
// Why the result errs by less than 2^-107 of itself before its rounding:
// - n: 64/ln 2 is cut to 64 bits, so 64 x / ln 2 is found within 2^-42 (x
//   is below 2^14) and n is the nearest integer, or next to it when that
//   value lies within 2^-42 of a half: |r| <= (1/2 + 2^-42) ln 2/64 <
//   0.00542 < 2^-7.52.
// - r: x is cut to the grid of 2^-124 and n ln 2/64 (ln 2/64 to 2^-188, n
//   below 2^21) too, so r errs by less than 2^-123. The sum is formed
//   modulo 2^128, which loses nothing: r itself is far inside the range.
//   An error d in r is a relative error of about d in e^r.
// - The series: the terms left out sum to less than 1.01 r^11/11! <
//   2^-108; the rest of e^r's evaluation (the error of r, Horner's rule
//   (fixed.h) and two products, with every coefficient at most 1/2) adds
//   less than 2^-122 in fixed point, and the levels of Horner's rule in a
//   word (kExpWordLevels on, below 1/7! < 2^-12 = 2^(63 - kExpWordPoint))
//   less than 11 2^-75 |r|^5 r^2 < 2^-124.2 more.
// - e^r >= 0.994; times 2^(j/64), at most 2 and within 2^-125, and cut once
//   more, F lies within 2^-107 of the true value, relatively. The scaling
//   by 2^(n >> 6) is exact, and the one rounding, with the test that it is
//   sure, is RoundedSurely's, over- and underflow included.
#include "fast_path.h"
#include "fixed.h"
#include "slow_path.h"
#include "xmath.h"
#include "xmath_tables.h"

namespace {

constexpr int kExpWordLevels = 5;
constexpr int kExpWordPoint = 75;

// The integer nearest to 64 x / ln 2 for a finite |x| < 2^14, from x's
// significand m and the power q with x = +-m 2^q, a half rounding up.
std::int64_t NearestSixtyFourths(bool negative, std::uint64_t m, int q)
{
    // 64 x / ln 2 = m kSixtyFourOverLn2 2^(q - 57), q <= -50.
    const int shift = 57 - q;
    if (shift > 128)
        return 0;
    const multiword::Product p = multiword::Multiply64(m, kSixtyFourOverLn2);
    // p 2^-(shift - 1), whose lowest bit is the half, from the high word:
    // shift - 1 >= 106.
    const std::uint64_t halves = p.high >> (shift - 1 - 64);
    const auto n = static_cast<std::int64_t>((halves + 1) >> 1);
    return negative ? -n : n;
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
    return RoundedSurely(ExpValue(x), SlowExp, x);
}

Fixed ExpSeries(const Fixed& r)
{
    return Horner<kExpWordLevels, kExpWordPoint>(kExpSeries, r);
}

Split ExpValue(Extended x)
{
    // A denormal has the weight of the least exponent.
    const int q = (x.exponent == 0 ? 1 : x.exponent) - Extended::kBias - 63;
    const std::int64_t n = NearestSixtyFourths(x.sign, x.significand, q);
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const Fixed n_ln2_over_64 = TimesCut(magnitude, kLn2Over64);
    const Fixed r = FixedModulo(x.sign, x.significand, q) - (n < 0 ? -n_ln2_over_64 : n_ln2_over_64);
    const Fixed one{std::uint64_t{1} << 60, 0};
    const Fixed er = one + r + (r * r) * ExpSeries(r);
    const Fixed f = FixedAt(kExpPowers[n & 63]) * er;
    return {Scaled(WideFromFixed(f), static_cast<int>(n >> 6)), Wide{}};
}
