// The working type of the math functions' fast path: a signed fixed-point
// number of 128 bits, 124 of them below the point, so values in [-8, 8) on
// a grid of 2^-124. Fixed point, since the fast path counts its errors in
// absolute terms: each function turns them into a relative bound through
// the least magnitude its result can take there, and keeps the arguments
// (and the part of a result) whose size would make that bound weak in the
// floating Float128 type.
//
// A sum is exact as long as it stays in range, which every sum of the fast
// path does (none exceeds 3 in magnitude). A product is cut toward minus
// infinity to the grid: it errs by less than 2^-124, absolute, and by
// nothing when the exact product lies on the grid.
#pragma once

#include <bit>
#include <cstdint>

#include "multiword.h"
#include "float128.h"

struct Fixed {
    std::uint64_t high = 0;  // two's complement: (high * 2^64 + low) * 2^-124
    std::uint64_t low = 0;
};

// An entry of the generated tables: its two words, the high one first.
inline Fixed FixedAt(const std::uint64_t (&words)[2])
{
    return {words[0], words[1]};
}

inline bool IsNegative(const Fixed& a)
{
    return (a.high >> 63) != 0;
}

namespace fixed_detail {

// The two words as one integer and back: the sums below are 128-bit sums,
// whose carries the compilers make add-with-carry instructions instead of
// branches on the carry bits, which a predictor cannot learn.
inline Uint128 Whole(const Fixed& a)
{
    return (Uint128{a.high} << 64) | a.low;
}

inline Fixed FromWhole(Uint128 a)
{
    return {static_cast<std::uint64_t>(a >> 64), static_cast<std::uint64_t>(a)};
}

inline Uint128 Full(std::uint64_t a, std::uint64_t b)
{
    return Uint128{a} * b;
}

}  // namespace fixed_detail

inline Fixed operator+(const Fixed& a, const Fixed& b)
{
    return fixed_detail::FromWhole(fixed_detail::Whole(a) + fixed_detail::Whole(b));
}

inline Fixed operator-(const Fixed& a)
{
    return fixed_detail::FromWhole(0 - fixed_detail::Whole(a));
}

inline Fixed operator-(const Fixed& a, const Fixed& b)
{
    return fixed_detail::FromWhole(fixed_detail::Whole(a) - fixed_detail::Whole(b));
}

// The 256-bit product of the words taken unsigned, less 2^128 times each
// factor whose partner is negative (the two's-complement correction), then
// shifted down by 124: the floor of the exact product on the grid. The
// middle sum, below 3 2^64, and the top one, the product's upper half and
// so below 2^128 before the correction, which is modulo 2^128, are exact.
inline Fixed operator*(const Fixed& a, const Fixed& b)
{
    using fixed_detail::Full;
    using fixed_detail::Whole;
    const Uint128 ll = Full(a.low, b.low), hl = Full(a.high, b.low);
    const Uint128 lh = Full(a.low, b.high), hh = Full(a.high, b.high);
    const Uint128 middle = (ll >> 64) + static_cast<std::uint64_t>(hl) + static_cast<std::uint64_t>(lh);
    const std::uint64_t a_negative = 0 - (a.high >> 63), b_negative = 0 - (b.high >> 63);
    const Uint128 correction = Whole({b.high & a_negative, b.low & a_negative}) +
                               Whole({a.high & b_negative, a.low & b_negative});
    const Uint128 top = hh + (hl >> 64) + (lh >> 64) + (middle >> 64) - correction;
    return fixed_detail::FromWhole((top << 4) | (static_cast<std::uint64_t>(middle) >> 60));
}

// c[0] + t (c[1] + t (c[2] + ...)) over a generated table, for |t| <= 5/8:
// the levels from `fine` on in one signed word on the grid of 2^-point,
// where the terms are small enough, the rest in fixed point.
// - In fixed point each step adds less than 2^-124 of its own, and the
//   error carried in is scaled by |t|: those levels err by less than
//   3 (2^-124 + the error of a coefficient), beyond what the error of t
//   brings, and what the word carries in, scaled by |t|^fine.
// - In the word, whose partial sums must stay below 2^(63 - point) in
//   magnitude, each coefficient is cut to the grid (2^-point, with its own
//   error of 2^-125), t to 63 bits (2^-63, which times a partial sum is
//   below 2^-point), and each product cut to the grid (2^-point): each
//   level adds less than 4 2^-point, and with the error carried in scaled
//   by |t| the word ends within 4 2^-point / (1 - |t|) < 11 2^-point.
//   Each function's file shows that this, scaled by |t|^fine and by what
//   multiplies the sum there, stays below its share of the bound.
// The count is the table's, so that the loops unroll.
template <int fine, int point, int count>
inline Fixed Horner(const std::uint64_t (&c)[count][2], const Fixed& t)
{
    static_assert(fine >= 1 && fine < count && point >= 63 && point <= 124);
    using fixed_detail::Whole;
    // A coefficient and t on the word's grids, cut toward minus infinity.
    const auto word = [&](int i) {
        return static_cast<std::int64_t>(static_cast<Int128>(Whole(FixedAt(c[i]))) >> (124 - point));
    };
    const auto t_word = static_cast<std::int64_t>(static_cast<Int128>(Whole(t)) >> 61);
    std::int64_t high = word(count - 1);
    for (int i = count - 2; i >= fine; --i)
        high = word(i) + static_cast<std::int64_t>((Int128{t_word} * high) >> 63);
    Fixed sum = fixed_detail::FromWhole(static_cast<Uint128>(Int128{high} << (124 - point)));
    for (int i = fine - 1; i >= 0; --i)
        sum = FixedAt(c[i]) + t * sum;
    return sum;
}

// The powers of an r below 2^-21.52 in magnitude that a short series takes
// past 1 + r, in single words: r^2/2, and r^3 Q(r), Q(r) = c[0] + r c[1] +
// r^2 c[2] with |Q| < 2^(63 - point) and |c[1]| + |c[2]| < 1/2. Every
// product is exact in 128 bits, then cut toward minus infinity.
// - r = rw 2^-84 + rl 2^-124, rw its top word (below 2^62.48), 0 <= rl <
//   2^40, exactly; r^2/2 = rw^2 2^-169 + rw rl 2^-208 + rl^2 2^-249: the
//   first two cut to 2^-124, the third (below 2^-169) left out: within
//   2^-123 (HalfSquare).
// - r^2 from rw alone, cut to 2^-106 (below 2^62.96 there): |rw^2 - r^2|
//   < 2^-84 2^-20.5, so within 2^-104; r^3 = r^2 rw cut to 2^-127 (below
//   2^62.44 there): within 2^-104 |r| + r^2 2^-84 + 2^-127 < 2^-124.5.
// - Q by Horner's rule in a word on the grid of 2^-point: three
//   coefficients cut, two products cut, each 2^-point, and rw's 2^-84 times
//   at most 1/2: within 6 2^-point.
// - r^3 Q cut to 2^-124: within 2^-124.5 |Q| + |r|^3 6 2^-point + 2^-124
//   (CubeTimes); each function's file gives the figure.
namespace fixed_detail {

constexpr int kSmallPoint = 84;         // r's word
constexpr int kSmallSquarePoint = 106;  // r^2's
constexpr int kSmallCubePoint = 127;    // r^3's

inline std::int64_t SmallWord(const Fixed& r)
{
    return static_cast<std::int64_t>(static_cast<Int128>(Whole(r)) >> (124 - kSmallPoint));
}

}  // namespace fixed_detail

inline Fixed HalfSquare(const Fixed& r)
{
    using namespace fixed_detail;
    const std::int64_t rw = SmallWord(r);
    const auto rl = static_cast<std::int64_t>(Whole(r) & ((Uint128{1} << (124 - kSmallPoint)) - 1));
    const Int128 square = Int128{rw} * rw;
    return FromWhole(
        static_cast<Uint128>((square >> (2 * kSmallPoint + 1 - 124)) + ((Int128{rw} * rl) >> kSmallPoint)));
}

template <int point>
inline Fixed CubeTimes(const Fixed& r, const std::uint64_t (&c)[3][2])
{
    static_assert(point >= 63 && point <= 124);
    using namespace fixed_detail;
    const std::int64_t rw = SmallWord(r);
    const auto square = static_cast<std::int64_t>((Int128{rw} * rw) >> (2 * kSmallPoint - kSmallSquarePoint));
    const auto cube =
        static_cast<std::int64_t>((Int128{square} * rw) >> (kSmallSquarePoint + kSmallPoint - kSmallCubePoint));
    const auto coefficient = [&c](int i) {
        return static_cast<std::int64_t>(static_cast<Int128>(Whole(FixedAt(c[i]))) >> (124 - point));
    };
    const auto times_r = [rw](std::int64_t a) {
        return static_cast<std::int64_t>((Int128{rw} * a) >> kSmallPoint);
    };
    const std::int64_t q = coefficient(0) + times_r(coefficient(1) + times_r(coefficient(2)));
    return FromWhole(static_cast<Uint128>((Int128{cube} * q) >> (kSmallCubePoint + point - 124)));
}

// +-m 2^power cut toward zero to the grid, modulo 2^128: the bits of a
// reduced argument that the reduction keeps, whatever the size of m 2^power.
inline Fixed FixedModulo(bool negative, std::uint64_t m, int power)
{
    const int shift = power + 124;
    Fixed a;
    if (shift >= 128 || shift <= -64)
        return a;
    if (shift >= 64) {
        a.high = m << (shift - 64);
    } else if (shift > 0) {
        a.high = m >> (64 - shift);
        a.low = m << shift;
    } else {
        a.low = m >> -shift;
    }
    return negative ? -a : a;
}

// k c 2^-188 cut to the grid, modulo 2^128, for a constant c of three
// words: the words of weights 2^64 and 2^128 of the product. It errs by
// less than 2^-124 plus k times the constant's own error.
inline Fixed TimesCut(std::uint64_t k, const std::uint64_t (&c)[3])
{
    const multiword::Product p0 = multiword::Multiply64(k, c[0]);
    const multiword::Product p1 = multiword::Multiply64(k, c[1]);
    const multiword::Product p2 = multiword::Multiply64(k, c[2]);
    return Fixed{p1.high + p0.low, p1.low} + Fixed{0, p2.high};
}

// a cut toward zero to the grid, for |a| < 8: errs by less than 2^-124.
inline Fixed FixedFromFloat128(const Float128& a)
{
    // The value is (high:low) 2^(exponent - 127): 3 - exponent bits go, at
    // least one, since |a| < 8.
    const long drop = 3L - a.exponent;
    if (IsZero(a) || drop >= 128)
        return Fixed{};
    Fixed magnitude;
    if (drop >= 64) {
        magnitude.low = a.high >> (drop - 64);
    } else {
        magnitude.high = a.high >> drop;
        magnitude.low = (a.low >> drop) | (a.high << (64 - drop));
    }
    return a.sign ? -magnitude : magnitude;
}

// a exactly, as a Float128.
inline Float128 Float128FromFixed(const Fixed& a)
{
    const bool negative = IsNegative(a);
    const Fixed magnitude = negative ? -a : a;
    const std::uint64_t words[2] = {magnitude.high, magnitude.low};
    const int zeros = multiword::LeadingZeros(words, 2);
    if (zeros == 128)
        return Float128{};
    std::uint64_t high = magnitude.high, low = magnitude.low;
    if (zeros >= 64) {
        high = low << (zeros - 64);
        low = 0;
    } else if (zeros > 0) {
        high = (high << zeros) | (low >> (64 - zeros));
        low <<= zeros;
    }
    return Float128{negative, 3 - zeros, high, low};
}
