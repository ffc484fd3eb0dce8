#include "float128.h"

#include "extended_parts.h"
#include "rounding_test.h"

#include <bit>
#include <utility>

// Significands are arrays of 64-bit words, the most significant first. An
// operation works on 192 bits: the 128 of the result and 64 guard bits whose
// lowest one also records whether anything nonzero was shifted out below
// them. With 64 guard bits that record never lies next to the rounding bit,
// so the one rounding to 128 bits is the rounding of the exact result.

namespace {

using multiword::AddTo;
using multiword::LeadingZeros;
using multiword::ShiftLeft;
using multiword::ShiftRightJam;
using multiword::SubtractFrom;

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

bool MagnitudeLess(const Float128& a, const Float128& b)
{
    if (IsZero(a) || IsZero(b))
        return IsZero(a) && !IsZero(b);
    if (a.exponent != b.exponent)
        return a.exponent < b.exponent;
    if (a.high != b.high)
        return a.high < b.high;
    return a.low < b.low;
}

// The 128 bits of a significand as one integer.
Uint128 Whole(std::uint64_t high, std::uint64_t low)
{
    return (Uint128{high} << 64) | low;
}

// high:low with its top bit set, which has the weight 2^exponent, and
// `guard` the 64 bits below them. Rounds to nearest, ties to even: the
// step up is one 128-bit sum, and a carry out of it (all ones rounded up)
// the next power of two.
Float128 Round128(bool sign, int exponent, std::uint64_t high, std::uint64_t low, std::uint64_t guard)
{
    const unsigned up = (guard > kTop) | ((guard == kTop) & static_cast<unsigned>(low));
    const Uint128 rounded = Whole(high, low) + up;
    const bool carried = rounded == 0;
    return Float128{sign, exponent + carried, carried ? kTop : static_cast<std::uint64_t>(rounded >> 64),
                    static_cast<std::uint64_t>(rounded)};
}

// m[0] has its top bit set, which has the weight 2^exponent; m[2] holds the
// guard bits.
Float128 Round192(bool sign, int exponent, const std::uint64_t* m)
{
    return Round128(sign, exponent, m[0], m[1], m[2]);
}

// As Round192, for any m: zero, or normalized first.
Float128 Normalized192(bool sign, int exponent, std::uint64_t* m)
{
    int zeros = LeadingZeros(m, 3);
    if (zeros == 192)
        return Float128{};
    ShiftLeft(m, 3, zeros);
    return Round192(sign, exponent - zeros, m);
}

// 64 bits of a fraction's words from bit `position` on, zeros past the end.
std::uint64_t BitsAt(const std::uint64_t* words, int count, int position)
{
    int w = position / 64, b = position % 64;
    std::uint64_t first = w < count ? words[w] : 0;
    std::uint64_t second = w + 1 < count ? words[w + 1] : 0;
    return b == 0 ? first : (first << b) | (second >> (64 - b));
}

}  // namespace

Float128 Float128FromInteger(const std::uint64_t* words, int count, int power)
{
    constexpr int kMostWords = 16;
    std::uint64_t m[kMostWords + 3] = {};
    int n = count < kMostWords ? count : kMostWords;
    for (int i = 0; i < n; ++i)
        m[i] = words[i];
    int zeros = LeadingZeros(m, n);
    if (zeros == 64 * n)
        return Float128{};
    ShiftLeft(m, n + 3, zeros);
    for (int i = 3; i < n; ++i)
        if (m[i] != 0)
            m[2] |= 1;
    return Round192(false, 64 * n - 1 - zeros + power, m);
}

bool IsZero(const Float128& a)
{
    return a.high == 0 && a.low == 0;
}

Float128 Float128FromInt(std::int64_t value)
{
    if (value == 0)
        return Float128{};
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    int zeros = std::countl_zero(magnitude);
    return Float128{value < 0, 63 - zeros, magnitude << zeros, 0};
}

Float128 Float128FromExtended(Extended x)
{
    const extended_parts::Unpacked u = extended_parts::Unpack(x);
    if (u.kind != extended_parts::Kind::kFinite)
        return Float128{x.sign, 0, 0, 0};
    return Float128{x.sign, u.exponent, u.significand, 0};
}

namespace {

// The bits from `first` on of the fraction, rounded to 128 bits.
Float128 FromFractionBits(const std::uint64_t* words, int count, int first)
{
    int lead = first;
    while (lead < 64 * count && (BitsAt(words, count, lead) & kTop) == 0)
        ++lead;
    if (lead == 64 * count)
        return Float128{};
    std::uint64_t m[3] = {BitsAt(words, count, lead), BitsAt(words, count, lead + 64),
                          BitsAt(words, count, lead + 128)};
    for (int position = lead + 192; position < 64 * count; position += 64)
        if (BitsAt(words, count, position) != 0)
            m[2] |= 1;
    return Round192(false, -1 - lead, m);
}

}  // namespace

Float128 Float128FromFraction(const std::uint64_t* words, int count, int first, int last)
{
    if (last <= 0)
        return FromFractionBits(words, count, first);
    constexpr int kMostWords = 20;
    std::uint64_t cut[kMostWords] = {};
    const int n = count < kMostWords ? count : kMostWords;
    for (int i = 0; i < n; ++i)
        cut[i] = words[i];
    // The fraction's bit b is the integer's bit 64 n - 1 - b: those from
    // `last` on go.
    multiword::ClearBelow(cut, n, 64 * n - last);
    return FromFractionBits(cut, n, first);
}

Float128 operator-(Float128 a)
{
    a.sign = !a.sign;
    return a;
}

// m:guard shifted right by d, the bits shifted out below the guard word
// ORed into its lowest bit.
void ShiftRightJam192(Uint128& m, std::uint64_t& guard, long d)
{
    if (d <= 0)
        return;
    if (d >= 192) {
        guard = (m | guard) != 0;
        m = 0;
        return;
    }
    const int n = static_cast<int>(d);
    bool lost;
    if (n < 64) {
        lost = (guard << (64 - n)) != 0;
        guard = (guard >> n) | static_cast<std::uint64_t>(m << (64 - n));
        m >>= n;
    } else if (n < 128) {
        // guard takes bits n - 64 .. n - 1 of m, nothing of its own.
        lost = guard != 0 || (n > 64 && (m << (192 - n)) != 0);
        guard = static_cast<std::uint64_t>(m >> (n - 64));
        m >>= n;
    } else {
        lost = guard != 0 || (m << (192 - n)) != 0;
        guard = static_cast<std::uint64_t>(m >> (n - 64));
        m = 0;
    }
    guard |= lost;
}

Float128 operator+(const Float128& first, const Float128& second)
{
    Float128 a = first, b = second;
    if (IsZero(a))
        return b;
    if (IsZero(b))
        return a;
    if (MagnitudeLess(a, b))
        std::swap(a, b);
    // The 192 bits of the exact sum, b's below a's: a's 128 and a guard
    // word, which for a holds nothing, in 128-bit sums.
    const Uint128 x = Whole(a.high, a.low);
    Uint128 y = Whole(b.high, b.low);
    std::uint64_t guard = 0;
    ShiftRightJam192(y, guard, static_cast<long>(a.exponent) - b.exponent);
    if (a.sign == b.sign) {
        const Uint128 sum = x + y;
        if (sum < x) {
            // A carry out: one bit down, the carry as the new top bit.
            const std::uint64_t jam = guard & 1;
            guard = (guard >> 1) | (static_cast<std::uint64_t>(sum) << 63) | jam;
            const Uint128 top = (sum >> 1) | (Uint128{kTop} << 64);
            return Round128(a.sign, a.exponent + 1, static_cast<std::uint64_t>(top >> 64),
                            static_cast<std::uint64_t>(top), guard);
        }
        return Round128(a.sign, a.exponent, static_cast<std::uint64_t>(sum >> 64),
                        static_cast<std::uint64_t>(sum), guard);
    }
    // x less y over 192 bits: a guard word of b's borrows from x.
    const Uint128 difference = x - y - (guard != 0);
    std::uint64_t m[3] = {static_cast<std::uint64_t>(difference >> 64), static_cast<std::uint64_t>(difference),
                          0 - guard};
    return Normalized192(a.sign, a.exponent, m);
}

Float128 operator*(const Float128& a, const Float128& b)
{
    bool sign = a.sign != b.sign;
    if (IsZero(a) || IsZero(b))
        return Float128{sign, 0, 0, 0};
    const Uint128 hh = Uint128{a.high} * b.high, hl = Uint128{a.high} * b.low;
    const Uint128 lh = Uint128{a.low} * b.high, ll = Uint128{a.low} * b.low;
    // The 256-bit product as top:middle:last, in 128-bit sums: the middle
    // one is below 3 2^64, and the top one, the product's upper half, below
    // 2^128, since a product of two 128-bit numbers has at most 256 bits.
    const Uint128 middle = (ll >> 64) + static_cast<std::uint64_t>(hl) + static_cast<std::uint64_t>(lh);
    Uint128 top = hh + (hl >> 64) + (lh >> 64) + (middle >> 64);
    std::uint64_t guard = static_cast<std::uint64_t>(middle);
    std::uint64_t last = static_cast<std::uint64_t>(ll);
    int exponent = a.exponent + b.exponent + 1;
    if ((top >> 127) == 0) {
        top = (top << 1) | (guard >> 63);
        guard = (guard << 1) | (last >> 63);
        last <<= 1;
        --exponent;
    }
    return Round128(sign, exponent, static_cast<std::uint64_t>(top >> 64), static_cast<std::uint64_t>(top),
                    guard | (last != 0 ? 1 : 0));
}

Float128 Scaled(Float128 a, long power)
{
    if (!IsZero(a))
        a.exponent = static_cast<int>(a.exponent + power);
    return a;
}

namespace {

// The exact sum of a and b (b jammed where it lies more than 2^-190 below
// a), normalized in a window of 320 bits whose top bit has the weight
// 2^exponent; false for a zero sum.
constexpr int kSumWords = 5;

bool SumWindow(const Float128& first, const Float128& second, std::uint64_t* x, bool& sign, int& exponent)
{
    Float128 a = first, b = second;
    if (MagnitudeLess(a, b))
        std::swap(a, b);
    // Bit 318 has the weight 2^a.exponent; bit 319 takes the carry of a sum.
    std::uint64_t y[kSumWords] = {b.high, b.low, 0, 0, 0};
    x[0] = a.high;
    x[1] = a.low;
    x[2] = x[3] = x[4] = 0;
    ShiftRightJam(x, kSumWords, 1);
    ShiftRightJam(y, kSumWords, 1 + static_cast<long>(a.exponent) - b.exponent);
    if (a.sign == b.sign || IsZero(b))
        AddTo(x, y, kSumWords);
    else
        SubtractFrom(x, y, kSumWords);
    int zeros = LeadingZeros(x, kSumWords);
    if (zeros == 64 * kSumWords)
        return false;
    ShiftLeft(x, kSumWords, zeros);
    sign = a.sign;
    exponent = a.exponent + 1 - zeros;
    return true;
}

// Most sums settle at a glance: in the normal range the bits below the 64
// kept ones, of which x[1] holds the first 64, lie within the error bound
// of one half only if x[1] lies within 2^(130 - errorBits) of 2^63 (the
// bound reaches 2^(321 - errorBits) of the window's last bit). False means
// surely not near; true leaves it to RoundsSurely.
bool NearAHalf(const std::uint64_t* x, int exponent, int errorBits)
{
    const int reach = 130 - errorBits;
    if (exponent < extended_parts::kMinExponent || reach < 0 || reach > 61)
        return true;
    const std::uint64_t near = std::uint64_t{1} << reach;
    return x[1] - (kTop - near) <= 2 * near;
}

}  // namespace

Extended Rounded(const Float128& a, const Float128& b)
{
    if (IsZero(a) && IsZero(b))
        return Extended::Zero(a.sign && b.sign);
    std::uint64_t x[kSumWords];
    bool sign = false;
    int exponent = 0;
    if (!SumWindow(a, b, x, sign, exponent))
        return Extended::Zero();
    return extended_parts::RoundedWords(sign, exponent, x, kSumWords);
}

bool SurelyRounded(const Float128& a, const Float128& b, int errorBits, Extended& result)
{
    std::uint64_t x[kSumWords];
    bool sign = false;
    int exponent = 0;
    // A zero sum is exact.
    if (!SumWindow(a, b, x, sign, exponent)) {
        result = Rounded(a, b);
        return true;
    }
    if (!NearAHalf(x, exponent, errorBits) || RoundsSurely(x, kSumWords, exponent, errorBits)) {
        result = extended_parts::RoundedWords(sign, exponent, x, kSumWords);
        return true;
    }
    return false;
}

bool SurelyRoundedAtAGlance(const Float128& a, int errorBits, Extended& result)
{
    // The bound is below 2^(129 - errorBits) units of low's last bit: the
    // true value lies on the same side of every midpoint unless low lies
    // that near 2^63. At the top of the range a carry may overflow, and
    // below it the grid is the denormals': both are the full test's.
    if (IsZero(a) || a.exponent < extended_parts::kMinExponent || a.exponent >= Extended::kBias)
        return false;
    const std::uint64_t near = std::uint64_t{1} << (129 - errorBits);
    if (a.low - (kTop - near) <= 2 * near)
        return false;
    result = Rounded(a.sign, a.exponent, a.high, a.low);
    return true;
}
