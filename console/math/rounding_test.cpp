#include "rounding_test.h"

#include <cassert>

#include "extended_parts.h"
#include "multiword.h"

bool RoundsSurely(const std::uint64_t* m, int n, long exponent, int errorBits)
{
    constexpr int kMostWords = 21;
    assert(n >= 2 && n <= 20);
    // The bits of m that fall below the last one the format keeps: 64 less
    // at a normal exponent, more for a denormal.
    long kept = 64;
    if (exponent < extended_parts::kMinExponent)
        kept -= extended_parts::kMinExponent - exponent;
    const long below = 64L * n - kept;
    // m is below 2^(64 n): when the midpoint 2^(below - 1) lies twice as
    // high or more, the value rounds surely to zero.
    if (below >= 64L * n + 2)
        return true;
    // In a word more, so that a midpoint above m fits too.
    const int words = n + 1;
    std::uint64_t part[kMostWords + 1];
    part[0] = 0;
    for (int i = 0; i < n; ++i)
        part[i + 1] = m[i];
    const int bits = static_cast<int>(below);
    multiword::ClearFrom(part, words, bits);
    std::uint64_t half[kMostWords + 1];
    for (int i = 0; i < words; ++i)
        half[i] = 0;
    half[words - 1 - (bits - 1) / 64] = std::uint64_t{1} << ((bits - 1) % 64);
    // distance = |part - half|, against the error bound in units of m's
    // last bit: below 2^(64 n - errorBits) of m, doubled for the value's
    // own excess over m.
    std::uint64_t* larger = multiword::Compare(part, half, words) >= 0 ? part : half;
    std::uint64_t* smaller = larger == part ? half : part;
    multiword::SubtractFrom(larger, smaller, words);
    const long bound = 64L * n + 1 - errorBits;
    if (bound < 0)
        return !multiword::IsZero(larger, words);
    // Sure when the distance reaches 2^bound + 1 or more: past the bound's
    // top bit, or at it with any other bit set.
    const int zeros = multiword::LeadingZeros(larger, words);
    const long top = 64L * words - 1 - zeros;  // -1 for a zero distance
    if (top != bound)
        return top > bound;
    larger[words - 1 - bound / 64] &= ~(std::uint64_t{1} << (bound % 64));
    return !multiword::IsZero(larger, words);
}
