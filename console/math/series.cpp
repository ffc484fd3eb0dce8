#include "series.h"

#include "xmath_tables.h"

namespace {

Constants MakeConstants()
{
    Constants c;
    const Wide one = WideFromInt(1);
    Wide ln2 = WideFromFraction(kLn2, kConstantWords, 0);
    c.ln2_head = WideFromFractionCut(kLn2, kConstantWords, 0, 113);
    c.ln2_tail = WideFromFraction(kLn2, kConstantWords, 113);
    c.inverse_ln2 = one / ln2;
    c.half_pi = Scaled(WideFromFraction(kPiOverFour, kConstantWords, 0), 1);
    // Every factorial up to 34! has at most 128 bits besides its factors 2,
    // so each one is exact and each coefficient has one rounding.
    Wide factorial = one;
    for (int k = 1; k <= 33; ++k) {
        factorial = factorial * WideFromInt(k);
        Wide inverse = one / factorial;
        if (k >= 2 && k - 2 < kExpTerms)
            c.exp[k - 2] = inverse;
        if (k % 2 == 1 && k >= 3 && (k - 3) / 2 < kSinTerms)
            c.sin[(k - 3) / 2] = (k / 2) % 2 == 1 ? -inverse : inverse;
        if (k % 2 == 0 && (k - 2) / 2 < kCosTerms)
            c.cos[(k - 2) / 2] = (k / 2) % 2 == 1 ? -inverse : inverse;
    }
    for (int k = 1; k <= kAtanhTerms; ++k)
        c.atanh[k - 1] = one / WideFromInt(2 * k + 1);
    return c;
}

}  // namespace

const Constants& Constant()
{
    static const Constants constants = MakeConstants();
    return constants;
}

Wide Horner(const Wide* c, int count, const Wide& t)
{
    Wide sum = c[count - 1];
    for (int i = count - 2; i >= 0; --i)
        sum = c[i] + t * sum;
    return sum;
}

// sin r = r + r^3 (-1/6 + r^2/120 - ...).
Split SinOfReduced(const Wide& r)
{
    Wide r2 = r * r;
    return {r, r * r2 * Horner(Constant().sin, kSinTerms, r2)};
}

// cos r = 1 + r^2 (-1/2 + r^2/24 - ...).
Split CosOfReduced(const Wide& r)
{
    Wide r2 = r * r;
    return {WideFromInt(1), r2 * Horner(Constant().cos, kCosTerms, r2)};
}
