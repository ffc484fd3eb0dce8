// Unsigned integers of n 64-bit words, the most significant word first: the
// one home of the shifts, sums, products and quotients that the extended
// type, the powers of ten and the working types of the math functions are
// built on. Inline, since the extended type and the 128-bit type call them
// in every operation.
#pragma once

#include <bit>
#include <cstdint>

// Two words as one integer, unsigned and signed. Not standard C++, but GCC and Clang, the
// compilers we build with, have it on every target we build for (x86-64,
// aarch64, wasm32); the pedantic warning about it is switched off here.
__extension__ typedef unsigned __int128 Uint128;
__extension__ typedef __int128 Int128;

namespace multiword {

struct Product {
    std::uint64_t high;
    std::uint64_t low;
};

// The 128-bit product of two words.
inline Product Multiply64(std::uint64_t a, std::uint64_t b)
{
    const Uint128 product = Uint128{a} * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

inline int LeadingZeros(const std::uint64_t* m, int n)
{
    for (int i = 0; i < n; ++i)
        if (m[i] != 0)
            return 64 * i + std::countl_zero(m[i]);
    return 64 * n;
}

inline bool IsZero(const std::uint64_t* m, int n)
{
    return LeadingZeros(m, n) == 64 * n;
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int Compare(const std::uint64_t* a, const std::uint64_t* b, int n)
{
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// m >>= d, the bits shifted out ORed into the lowest bit, so that a
// rounding still sees that the value lay above. Out of line: inlined into
// every sum it makes the fast path slower.
void ShiftRightJam(std::uint64_t* m, int n, long d);

// The same shift of the two words high:low, written out for them: inline,
// since every sum, difference and rounding of the extended type takes it.
inline void ShiftRightJam(std::uint64_t& high, std::uint64_t& low, long d)
{
    if (d <= 0)
        return;
    if (d >= 128) {
        low = (high | low) != 0;
        high = 0;
        return;
    }
    const int n = static_cast<int>(d);
    bool lost;
    if (n < 64) {
        lost = (low << (64 - n)) != 0;
        low = (low >> n) | (high << (64 - n));
        high >>= n;
    } else {
        lost = low != 0 || (n > 64 && (high << (128 - n)) != 0);
        low = n == 64 ? high : high >> (n - 64);
        high = 0;
    }
    low |= lost;
}

// Clears the bits of m from the one of weight 2^position up.
inline void ClearFrom(std::uint64_t* m, int n, int position)
{
    for (int i = 0; i < n; ++i) {
        const int lowest = 64 * (n - 1 - i);
        if (position <= lowest)
            m[i] = 0;
        else if (position < lowest + 64)
            m[i] &= (std::uint64_t{1} << (position - lowest)) - 1;
    }
}

// Clears the bits of m below the one of weight 2^position.
inline void ClearBelow(std::uint64_t* m, int n, int position)
{
    for (int i = 0; i < n; ++i) {
        const int lowest = 64 * (n - 1 - i);
        if (position >= lowest + 64)
            m[i] = 0;
        else if (position > lowest)
            m[i] &= ~((std::uint64_t{1} << (position - lowest)) - 1);
    }
}

// m <<= d for d below 64 n; the bits shifted out are lost.
inline void ShiftLeft(std::uint64_t* m, int n, int d)
{
    int words = d / 64, bits = d % 64;
    for (int i = 0; i < n; ++i)
        m[i] = i + words < n ? m[i + words] : 0;
    if (bits != 0) {
        for (int i = 0; i + 1 < n; ++i)
            m[i] = (m[i] << bits) | (m[i + 1] >> (64 - bits));
        m[n - 1] <<= bits;
    }
}

// a += b; the carry out.
inline bool AddTo(std::uint64_t* a, const std::uint64_t* b, int n)
{
    bool carry = false;
    for (int i = n - 1; i >= 0; --i) {
        std::uint64_t sum = a[i] + b[i];
        bool out = sum < a[i];
        std::uint64_t with = sum + carry;
        out |= with < sum;
        a[i] = with;
        carry = out;
    }
    return carry;
}

// a -= b for a >= b.
inline void SubtractFrom(std::uint64_t* a, const std::uint64_t* b, int n)
{
    bool borrow = false;
    for (int i = n - 1; i >= 0; --i) {
        std::uint64_t difference = a[i] - b[i];
        bool out = a[i] < b[i];
        std::uint64_t with = difference - borrow;
        out |= difference < static_cast<std::uint64_t>(borrow);
        a[i] = with;
        borrow = out;
    }
}

// product[0 .. na + nb) = a[0 .. na) * b[0 .. nb), by the schoolbook rule.
inline void Multiply(const std::uint64_t* a, int na, const std::uint64_t* b, int nb, std::uint64_t* product)
{
    for (int i = 0; i < na + nb; ++i)
        product[i] = 0;
    for (int i = na - 1; i >= 0; --i) {
        // Each step's sum, below (2^64 - 1)^2 + 2 (2^64 - 1) < 2^128, is one
        // 128-bit sum: add-with-carry, not branches on the carries.
        std::uint64_t carry = 0;
        for (int j = nb - 1; j >= 0; --j) {
            const Uint128 step = Uint128{a[i]} * b[j] + product[i + j + 1] + carry;
            product[i + j + 1] = static_cast<std::uint64_t>(step);
            carry = static_cast<std::uint64_t>(step >> 64);
        }
        product[i] = carry;
    }
}

// Long division a word at a time (Knuth's algorithm D): q[0 .. nu - nv) =
// u / v, and u keeps the remainder in its last nv words. v's top word must
// have its top bit set, and u[0 .. nv) must lie below v (a leading zero
// word in u will do), so that each quotient word fits in a word.
void Divide(std::uint64_t* u, int nu, const std::uint64_t* v, int nv, std::uint64_t* q);

}  // namespace multiword
