#include "reduction.h"

#include "multiword.h"
#include "series.h"
#include "xmath_tables.h"

namespace {

// Bit `position` of a big-endian integer of `count` words.
bool BitOf(const std::uint64_t* words, int count, int position)
{
    int word = count - 1 - position / 64;
    return word >= 0 && ((words[word] >> (position % 64)) & 1) != 0;
}

// Clears the bits from `position` up.
void ClearFrom(std::uint64_t* words, int count, int position)
{
    for (int i = 0; i < count; ++i) {
        int lowest = 64 * (count - 1 - i);
        if (position <= lowest)
            words[i] = 0;
        else if (position < lowest + 64)
            words[i] &= (std::uint64_t{1} << (position - lowest)) - 1;
    }
}

void Negate(std::uint64_t* words, int count)
{
    bool carry = true;
    for (int i = count - 1; i >= 0; --i) {
        words[i] = ~words[i] + carry;
        carry = carry && words[i] == 0;
    }
}

}  // namespace

HalfPiFraction TimesTwoOverPi(Extended x, int words, std::uint64_t* product)
{
    const std::uint64_t m = x.significand;
    const int q = x.exponent - Extended::kBias - 63;
    const int first = q >= 128 ? q / 64 - 1 : 0;
    // x 2/pi = product 2^(t - 64 words) modulo 4.
    const int t = q - 64 * first;
    for (int i = 0; i <= words; ++i)
        product[i] = 0;
    for (int i = words - 1; i >= 0; --i) {
        multiword::Product p = multiword::Multiply64(m, kTwoOverPi[first + i]);
        std::uint64_t parts[2] = {p.high, p.low};
        for (int j = 1; j >= 0; --j) {
            int at = i + j;
            std::uint64_t add = parts[j];
            while (add != 0 && at >= 0) {
                product[at] += add;
                add = product[at] < add ? 1 : 0;
                --at;
            }
        }
    }
    const int count = words + 1;
    const int point = 64 * words - t;  // the bit of weight 1
    int quadrant = BitOf(product, count, point) + 2 * BitOf(product, count, point + 1);
    bool upper_half = BitOf(product, count, point - 1);
    ClearFrom(product, count, point);
    if (upper_half) {
        // Take the fraction f - 1 instead, of magnitude at most 1/2.
        Negate(product, count);
        ClearFrom(product, count, point);
        ++quadrant;
    }
    return {quadrant % 4, upper_half, point};
}

// Eight words of 2/pi give a product whose part below the point is exact to
// 2^-320, while no extended value comes nearer to a multiple of pi/2 than
// about 2^-76 (the test searching every binade by continued fractions finds
// none), so r keeps its 128 bits.
Reduced ReducedByHalfPi(Extended x)
{
    Wide w = WideFromExtended(x);
    w.sign = false;
    if (w.exponent < -1)
        return {w, 0};
    constexpr int kWords = 8;
    std::uint64_t product[kWords + 1];
    HalfPiFraction f = TimesTwoOverPi(x, kWords, product);
    Wide fraction = WideFromInteger(product, kWords + 1, -f.point);
    fraction.sign = f.negative;
    return {fraction * Constant().half_pi, f.quadrant};
}
