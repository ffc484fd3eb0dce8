/*
 * Shifts and divides integers in place in the caller's words. The shift folds the bits it drops
 * into the lowest one, so that a later rounding can tell an exact value from one slightly above.
 * The division makes one quotient word per step from the top, and each step leaves in u the
 * partial remainder that the next one starts from.
 */
#include "multiword.h"

namespace multiword {

void ShiftRightJam(std::uint64_t* m, int n, long d)
{
    if (d <= 0)
        return;
    bool sticky = false;
    // Every bit leaves, so only the sticky bit can remain: 0 for a zero m, else 1.
    if (d >= 64L * n) {
        for (int i = 0; i < n; ++i) {
            sticky |= m[i] != 0;
            m[i] = 0;
        }
        m[n - 1] = sticky;
        return;
    }
    int words = static_cast<int>(d / 64), bits = static_cast<int>(d % 64);
    for (int i = n - words; i < n; ++i)
        sticky |= m[i] != 0;
    // Going down from the last word reads each source word before it is overwritten.
    for (int i = n - 1; i >= 0; --i)
        m[i] = i >= words ? m[i - words] : 0;
    if (bits != 0) {
        sticky |= (m[n - 1] << (64 - bits)) != 0;
        for (int i = n - 1; i > 0; --i)
            m[i] = (m[i] >> bits) | (m[i - 1] << (64 - bits));
        m[0] >>= bits;
    }
    if (sticky)
        m[n - 1] |= 1;
}

void Divide(std::uint64_t* u, int nu, const std::uint64_t* v, int nv, std::uint64_t* q)
{
    for (int j = 0; j + nv < nu; ++j) {
        // The estimate from the window's top two words and v's top word is
        // at most two too large; v's second word mends all but one of those.
        const Uint128 top = (Uint128{u[j]} << 64) | u[j + 1];
        Uint128 digit = top / v[0];
        Uint128 rest = top % v[0];
        // The first test keeps digit below 2^64, so that digit * v[1] fits in 128 bits. Once rest
        // reaches 2^64 the second test can no longer hold, and rest << 64 would overflow.
        while (digit >> 64 != 0 || (nv > 1 && digit * v[1] > ((rest << 64) | u[j + 2]))) {
            --digit;
            rest += v[0];
            if (rest >> 64 != 0)
                break;
        }
        // u[j .. j + nv] -= digit * v.
        std::uint64_t carry = 0;
        bool borrow = false;
        for (int i = nv - 1; i >= 0; --i) {
            const Uint128 product = digit * v[i] + carry;
            carry = static_cast<std::uint64_t>(product >> 64);
            const auto low = static_cast<std::uint64_t>(product);
            std::uint64_t& word = u[j + 1 + i];
            const std::uint64_t difference = word - low;
            const bool out = word < low || difference < static_cast<std::uint64_t>(borrow);
            word = difference - borrow;
            borrow = out;
        }
        const std::uint64_t first = u[j];
        u[j] = first - carry - borrow;
        // A borrow out of the top word means that digit * v exceeded the window.
        if (first < carry || first - carry < static_cast<std::uint64_t>(borrow)) {
            // One too large after all: v goes back.
            --digit;
            std::uint64_t sum = 0;
            for (int i = nv - 1; i >= 0; --i) {
                const Uint128 total = Uint128{u[j + 1 + i]} + v[i] + sum;
                u[j + 1 + i] = static_cast<std::uint64_t>(total);
                sum = static_cast<std::uint64_t>(total >> 64);
            }
            // The carry cancels that borrow, so u[j] ends at 0.
            u[j] += sum;
        }
        q[j] = static_cast<std::uint64_t>(digit);
    }
}

}  // namespace multiword
