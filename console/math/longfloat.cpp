#include "longfloat.h"

#include <bit>
#include <cassert>
#include <utility>

#include "extended_parts.h"
#include "multiword.h"
#include "rounding_test.h"

namespace {

// Room for a product of two operands of the most words, and a guard word.
constexpr int kScratchWords = 2 * kLongMostWords + 2;

// z[0..count) normalized, its top bit (the bit 64 count - 1) having the
// weight 2^top, truncated to `words` words: the words from the first
// nonzero one shifted up by its leading zeros, zeros past the end.
LongFloat Packed(bool sign, const std::uint64_t* z, int count, long top, int words)
{
    LongFloat r;
    r.words = words;
    r.sign = sign;
    int first = 0;
    while (first < count && z[first] == 0)
        ++first;
    if (first == count)
        return r;
    const int shift = std::countl_zero(z[first]);
    const auto at = [&](int i) { return i < count ? z[i] : 0; };
    for (int i = 0; i < words; ++i) {
        const std::uint64_t word = at(first + i);
        r.m[i] = shift == 0 ? word : (word << shift) | (at(first + i + 1) >> (64 - shift));
    }
    r.exponent = top - 64L * first - shift;
    return r;
}

bool MagnitudeLess(const LongFloat& a, const LongFloat& b)
{
    if (IsZero(a) || IsZero(b))
        return IsZero(a) && !IsZero(b);
    if (a.exponent != b.exponent)
        return a.exponent < b.exponent;
    return multiword::Compare(a.m, b.m, a.words) < 0;
}

}  // namespace

bool IsZero(const LongFloat& a)
{
    return multiword::IsZero(a.m, a.words);
}

LongFloat LongFloatFromInt(std::int64_t value, int words)
{
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    return Packed(value < 0, &magnitude, 1, 63, words);
}

LongFloat LongFloatFromExtended(Extended x, int words)
{
    const extended_parts::Unpacked u = extended_parts::Unpack(x);
    const std::uint64_t significand = u.kind == extended_parts::Kind::kFinite ? u.significand : 0;
    return Packed(x.sign, &significand, 1, u.exponent, words);
}

LongFloat LongFloatFromInteger(const std::uint64_t* z, int count, long power, int words)
{
    return Packed(false, z, count, 64L * count - 1 + power, words);
}

LongFloat LongFloatFromFraction(const std::uint64_t* z, int count, int first, int last, int words)
{
    std::uint64_t part[kScratchWords] = {};
    const int n = count < kScratchWords ? count : kScratchWords;
    for (int i = 0; i < n; ++i)
        part[i] = z[i];
    // The fraction's bit b (from 0 at 2^-1) is the integer's bit 64 n - 1 - b:
    // those before `first` and from `last` on are cleared.
    multiword::ClearFrom(part, n, 64 * n - first);
    if (last > 0)
        multiword::ClearBelow(part, n, 64 * n - last);
    return Packed(false, part, n, -1, words);
}

LongFloat operator-(LongFloat a)
{
    a.sign = !a.sign;
    return a;
}

LongFloat operator+(const LongFloat& first, const LongFloat& second)
{
    if (IsZero(first))
        return second;
    if (IsZero(second))
        return first;
    const LongFloat* a = &first;
    const LongFloat* b = &second;
    if (MagnitudeLess(*a, *b))
        std::swap(a, b);
    const int n = a->words;
    // A word above for the carry and one below as a guard: a sum that
    // cancels keeps every bit of b's that stays within P bits of it.
    std::uint64_t x[kLongMostWords + 2] = {};
    std::uint64_t y[kLongMostWords + 2] = {};
    for (int i = 0; i < n; ++i) {
        x[i + 1] = a->m[i];
        y[i + 1] = b->m[i];
    }
    multiword::ShiftRightJam(y, n + 2, a->exponent - b->exponent);
    if (a->sign == b->sign)
        multiword::AddTo(x, y, n + 2);
    else
        multiword::SubtractFrom(x, y, n + 2);
    return Packed(a->sign, x, n + 2, a->exponent + 64, n);
}

LongFloat operator-(const LongFloat& a, const LongFloat& b)
{
    return a + -b;
}

LongFloat operator*(const LongFloat& a, const LongFloat& b)
{
    assert(a.words == b.words);
    const int n = a.words;
    if (IsZero(a) || IsZero(b)) {
        LongFloat zero;
        zero.words = n;
        return zero;
    }
    std::uint64_t product[2 * kLongMostWords];
    multiword::Multiply(a.m, n, b.m, n, product);
    return Packed(a.sign != b.sign, product, 2 * n, a.exponent + b.exponent + 1, n);
}

LongFloat operator/(const LongFloat& a, const LongFloat& b)
{
    assert(!IsZero(b) && a.words == b.words);
    const int n = a.words;
    if (IsZero(a))
        return a;
    // A behind a zero word, which keeps the dividend's top below B, and
    // ahead of n + 1 more: n + 2 quotient words, floor(A 2^(64 (n + 1)) / B),
    // of which the first 64 n bits from its top one are all that is kept.
    std::uint64_t dividend[2 * kLongMostWords + 2] = {};
    for (int i = 0; i < n; ++i)
        dividend[i + 1] = a.m[i];
    std::uint64_t quotient[kLongMostWords + 2];
    multiword::Divide(dividend, 2 * n + 2, b.m, n, quotient);
    return Packed(a.sign != b.sign, quotient, n + 2, 63 + a.exponent - b.exponent, n);
}

LongFloat operator/(const LongFloat& a, std::uint64_t d)
{
    assert(d != 0);
    const int n = a.words;
    if (IsZero(a))
        return a;
    // floor(A 2^64 / d) in n + 1 words, a word at a time: at least 64 n
    // significant bits, since A >= 2^(64 n - 1) and d < 2^64, of which the
    // first 64 n are kept, truncated as the long division truncates.
    std::uint64_t quotient[kLongMostWords + 1];
    Uint128 rest = 0;
    for (int i = 0; i <= n; ++i) {
        const Uint128 part = (rest << 64) | (i < n ? a.m[i] : 0);
        quotient[i] = static_cast<std::uint64_t>(part / d);
        rest = part % d;
    }
    return Packed(a.sign, quotient, n + 1, a.exponent, n);
}

LongFloat Scaled(LongFloat a, long power)
{
    if (!IsZero(a))
        a.exponent += power;
    return a;
}

std::int64_t NearestInt(const LongFloat& a)
{
    const std::uint64_t high = a.m[0];
    if (high == 0 || a.exponent < -1)
        return 0;
    std::uint64_t whole = a.exponent >= 0 ? high >> (63 - a.exponent) : 0;
    whole += (high >> (62 - a.exponent)) & 1;
    const auto value = static_cast<std::int64_t>(whole);
    return a.sign ? -value : value;
}

Extended Rounded(const LongFloat& a)
{
    if (IsZero(a))
        return Extended::Zero(a.sign);
    // Far outside the format's range either way the rounding is the same.
    const long exponent = a.exponent < -100000 ? -100000 : a.exponent > 100000 ? 100000 : a.exponent;
    return extended_parts::RoundedWords(a.sign, static_cast<int>(exponent), a.m, a.words);
}

bool SurelyRounded(const LongFloat& a, int errorBits, Extended& result)
{
    if (!IsZero(a) && !RoundsSurely(a.m, a.words, a.exponent, errorBits))
        return false;
    result = Rounded(a);
    return true;
}
