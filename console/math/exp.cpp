// e^x = 2^n e^r with n the integer nearest to x / ln 2 and r = x - n ln 2,
// |r| <= 0.3466; e^r = 1 + r + r^2 (1/2 + r/6 + ...). The head n ln2_head is
// exact and so is x minus it (both lie on the grid of 2^-113 and their
// difference is below 1), so r is exact to 2^-128 relative and 2^-226
// absolute; the series errs by 3.3 2^-128 |r|, and the result before the
// scaling by 2^n is at least 0.7.
#include "fast_path.h"
#include "slow_path.h"
#include "xmath.h"

Extended Exp(Extended x)
{
    static constexpr SpecialResults kSpecial = {[](Extended) { return Extended::One(); },
                                                [](Extended infinity) {
                                                    return infinity.sign ? Extended::Zero() : infinity;
                                                }};
    Extended special;
    if (SpecialOperand(x, kSpecial, special))
        return special;
    // From 2^14 on the result lies far beyond the format either way.
    if (x.exponent >= Extended::kBias + 14)
        return Rounded(false, x.sign ? -100000 : 100000, Extended::kIntegerBit, 0);
    const Constants& c = Constant();
    Wide w = WideFromExtended(x);
    std::int64_t n = NearestInt(w * c.inverse_ln2);
    Wide nw = WideFromInt(n);
    Wide r = (w - nw * c.ln2_head) - nw * c.ln2_tail;
    Wide tail = r + r * r * Horner(c.exp, kExpTerms, r);
    int power = static_cast<int>(n);
    return RoundedSurely(Scaled(WideFromInt(1), power), Scaled(tail, power), SlowExp, x);
}
