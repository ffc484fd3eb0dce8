#include "reduction.h"

#include "fixed.h"
#include "multiword.h"
#include "constants.h"
#include "xmath_tables.h"

namespace {

// Bit `position` of a big-endian integer of `count` words.
bool BitOf(const std::uint64_t* words, int count, int position)
{
    int word = count - 1 - position / 64;
    return word >= 0 && ((words[word] >> (position % 64)) & 1) != 0;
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
    multiword::Multiply(&m, 1, kTwoOverPi + first, words, product);
    const int count = words + 1;
    const int point = 64 * words - t;  // the bit of weight 1
    int quadrant = BitOf(product, count, point) + 2 * BitOf(product, count, point + 1);
    bool upper_half = BitOf(product, count, point - 1);
    multiword::ClearFrom(product, count, point);
    if (upper_half) {
        // Take the fraction f - 1 instead, of magnitude at most 1/2.
        Negate(product, count);
        multiword::ClearFrom(product, count, point);
        ++quadrant;
    }
    return {quadrant % 4, upper_half, point};
}

namespace {

// Below 2^20 Cody and Waite's way is shorter: k = round(|x| 2/pi) and
// r = |x| - k pi/2 on the fixed grid, modulo 2^128 (r itself lies far
// inside the range), with pi/2 to 2^-188. r errs by less than 2^-122.9,
// the cuts of |x| and of k pi/2 (k < 2^20), absolute: no more than
// 2^-110.9 of r while |r| >= 2^-12. A smaller r, rare, is found again the
// long way, for its relative precision.
constexpr int kShortReductionExponent = 20;

bool ShortReduction(Extended x, Reduced& reduced)
{
    const int q = x.exponent - Extended::kBias - 63;  // -64 <= q < -43
    const std::uint64_t m = x.significand;
    // |x| 2/pi = m kTwoOverPi[0] 2^(q - 64) within 2^-43, so k is the
    // nearest integer, or next to it where that lies within 2^-43 of a
    // half: |r| <= pi/4 (1 + 2^-42).
    const multiword::Product p = multiword::Multiply64(m, kTwoOverPi[0]);
    const std::uint64_t halves = p.high >> (-q - 1);
    const std::uint64_t k = (halves + 1) >> 1;
    const Fixed r = FixedModulo(false, m, q) - TimesCut(k, kHalfPiCut);
    const Fixed magnitude = IsNegative(r) ? -r : r;
    if (magnitude.high < std::uint64_t{1} << 48)
        return false;
    reduced = {Float128FromFixed(r), r, static_cast<int>(k & 3)};
    return true;
}

}  // namespace

// Eight words of 2/pi give a product whose part below the point is exact to
// 2^-320, while no extended value comes nearer to a multiple of pi/2 than
// about 2^-76 (the test searching every binade by continued fractions finds
// none), so r keeps its 128 bits: within 3 2^-128 of itself, and within
// 2^-122.9 on the fixed grid, where |r| <= pi/4.
Reduced ReducedByHalfPi(Extended x)
{
    Float128 w = Float128FromExtended(x);
    w.sign = false;
    if (w.exponent < -1)
        return {w, FixedFromFloat128(w), 0};
    Reduced reduced;
    if (w.exponent < kShortReductionExponent && ShortReduction(x, reduced))
        return reduced;
    constexpr int kWords = 8;
    std::uint64_t product[kWords + 1];
    HalfPiFraction f = TimesTwoOverPi(x, kWords, product);
    Float128 fraction = Float128FromInteger(product, kWords + 1, -f.point);
    fraction.sign = f.negative;
    const Float128 r = fraction * Constant().half_pi;
    return {r, FixedFromFloat128(r), f.quadrant};
}
