#include "slow_path.h"

#include <cassert>

#include "extended_parts.h"
#include "reduction.h"
#include "xmath_tables.h"

bool XmathSlowPathForced = false;
long XmathSlowPathCalls = 0;

// The error of each evaluation at P bits, with u = 2^(2-P) the most any one
// operation of LongFloat errs by, relative: the constants, read from their
// tables, err by less than u; every series is summed while its terms exceed
// 2^-(P+8) of the result, and its terms fall by a factor of 2 or more each,
// so the rest left out is below 2^-(P+7). A term computed by k operations
// errs by k u of itself, and the terms fall fast enough that these add up
// to about 2u; each addition errs by at most u of a partial sum, which
// stays within 1.5 times the result (2 for the trigonometric series). With
// no series longer than P/2 terms the sum errs by less than P u < 2^(12-P)
// for P up to 1024, the reduction adds a few u more (below), and the margin
// 2^(20-P) leaves room to spare; exp's squarings, which scale its error,
// take more of it (ExpOfReduced).

namespace {

[[maybe_unused]] bool Finite(Extended x)
{
    return extended_parts::Unpack(x).kind == extended_parts::Kind::kFinite;
}

// The constants at the P bits of `words`, each built once per precision:
// ln 2, its head of P - 16 bits and the rest (ExpAt), and pi/2.
struct SlowConstants {
    LongFloat ln2;
    LongFloat ln2_head;
    LongFloat ln2_tail;
    LongFloat half_pi;
};

const SlowConstants& ConstantsAt(int words)
{
    static SlowConstants at[kLongMostWords + 1];
    static bool made[kLongMostWords + 1] = {};
    SlowConstants& c = at[words];
    if (!made[words]) {
        const int bits = 64 * words;
        c.ln2 = LongFromFraction(kLn2, kConstantWords, 0, 0, words);
        c.ln2_head = LongFromFraction(kLn2, kConstantWords, 0, bits - 16, words);
        c.ln2_tail = LongFromFraction(kLn2, kConstantWords, bits - 16, 0, words);
        c.half_pi = Scaled(LongFromFraction(kPiOverFour, kConstantWords, 0, 0, words), 1);
        made[words] = true;
    }
    return c;
}

// A term is small enough to stop at once it falls below 2^-(P+8) of `of`.
bool Negligible(const LongFloat& term, const LongFloat& of)
{
    return IsZero(term) || term.exponent < of.exponent - 64L * term.words - 8;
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
    LongFloat sum = LongFromInt(1, words);
    LongFloat term = t;
    for (int k = 2; !Negligible(term, sum); ++k) {
        sum = sum + term;
        term = term * t / static_cast<std::uint64_t>(k);
    }
    for (int i = 0; i < kExpSquarings; ++i)
        sum = sum * sum;
    return sum;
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
    assert(Finite(x) && words <= kLongMostWords);
    LongFloat r = LongFromExtended(x, words);
    r.sign = false;
    int quadrant = 0;
    if (r.exponent >= -1) {
        const int reduction = words + 5;
        std::uint64_t product[kReductionMostWords + 1];
        HalfPiFraction f = TimesTwoOverPi(x, reduction, product);
        r = LongFromInteger(product, reduction + 1, -f.point, words) * ConstantsAt(words).half_pi;
        r.sign = f.negative;
        quadrant = f.quadrant;
    }
    if (cosine)
        quadrant = (quadrant + 1) % 4;
    LongFloat y = quadrant % 2 == 0 ? TrigSeries(r, r, 1) : TrigSeries(r, LongFromInt(1, words), 0);
    // cos x = sin(x + pi/2) for either sign of x; sin is odd.
    const bool negative = (quadrant >= 2) != (x.sign && !cosine);
    y.sign = y.sign != negative;
    return y;
}

// Evaluations at 4, 8 and 16 words until one rounds surely.
Extended Correctly(LongFloat (*at)(Extended, int), Extended x)
{
    ++XmathSlowPathCalls;
    LongFloat y;
    for (int words = 4; words <= kLongMostWords; words *= 2) {
        y = at(x, words);
        if (RoundsSurely(y, 64 * words - kSlowErrorMargin))
            break;
    }
    return RoundedLong(y);
}

}  // namespace

LongFloat SinAt(Extended x, int words)
{
    return TrigAt(x, words, false);
}

LongFloat CosAt(Extended x, int words)
{
    return TrigAt(x, words, true);
}

// e^x = 2^n e^r with n the integer nearest to x / ln 2 and r = x - n ln 2.
// ln 2 is split into a head of P - 16 bits, so that n times it is exact
// for |n| < 2^15, and the rest; x less n times the head is exact too: both
// lie on the grid of 2^-(P-16) (x on that of 2^-65 once n is not 0), and
// their difference is below 1. So r errs by u of itself and u 2^-(P-32)
// absolute at the most.
LongFloat ExpAt(Extended x, int words)
{
    assert(Finite(x) && x.exponent < Extended::kBias + 14 && words <= kLongMostWords);
    const SlowConstants& c = ConstantsAt(words);
    const LongFloat w = LongFromExtended(x, words);
    const std::int64_t n = NearestInt(w / c.ln2);
    const LongFloat nw = LongFromInt(n, words);
    const LongFloat r = (w - nw * c.ln2_head) - nw * c.ln2_tail;
    return Scaled(ExpOfReduced(r), static_cast<long>(n));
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
    assert(Finite(x) && !x.sign && words <= kLongMostWords);
    LongFloat m = LongFromExtended(x, words);
    long k = m.exponent;
    m.exponent = 0;
    if (m.m[0] > kSqrt2) {
        m.exponent = -1;
        ++k;
    }
    // j = round(32 m) = round(m.m[0] 2^(exponent - 58)).
    const int j = static_cast<int>(((m.m[0] >> (57 - m.exponent)) + 1) >> 1);
    const LongFloat t = Scaled(m * LongFromInt(static_cast<std::int64_t>(SlowLnInverse(j)), words), -15);
    const LongFloat u = t - LongFromInt(1, words);
    const LongFloat s = u / (u + LongFromInt(2, words));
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
        LongFloat ln_inverse = LongFromFraction(kSlowLnOfInverse[j - kSlowLnFirstPoint], kSlowLnWords, 0, 0, words);
        ln_inverse.sign = j > 32;
        ln_m = ln_m - ln_inverse;
    }
    if (k == 0)
        return ln_m;
    return LongFromInt(k, words) * ConstantsAt(words).ln2 + ln_m;
}

Extended SlowSin(Extended x)
{
    return Correctly(SinAt, x);
}

Extended SlowCos(Extended x)
{
    return Correctly(CosAt, x);
}

Extended SlowExp(Extended x)
{
    return Correctly(ExpAt, x);
}

Extended SlowLn(Extended x)
{
    assert(!(x.exponent == Extended::kBias && x.significand == Extended::kIntegerBit));
    return Correctly(LnAt, x);
}
