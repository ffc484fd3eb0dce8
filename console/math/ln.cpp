// ln x = k ln 2 + ln m with m in [sqrt(1/2), sqrt 2], and with u = m - 1,
// s = u / (2 + u): ln m = 2 atanh s = u - u s + 2 s^3 (1/3 + s^2/5 + ...).
// For k = 0 the head is u itself, exact, so a value near 1 rounds right; the
// tail errs by 2^-126.8 of itself, with |tail| <= 0.18 |u|. For k != 0 the
// sum errs by 2^-126.5 of y, |y| >= 0.34.
#include "extended_parts.h"
#include "fast_path.h"
#include "slow_path.h"
#include "xmath.h"

Extended Ln(Extended x)
{
    static constexpr SpecialResults kSpecial = {[](Extended) {
                                                    ExtendedFlags |= fpflag::kZeroDivide;
                                                    return Extended::Infinity(true);
                                                },
                                                [](Extended infinity) {
                                                    return infinity.sign ? extended_parts::Invalid() : infinity;
                                                }};
    Extended special;
    if (SpecialOperand(x, kSpecial, special))
        return special;
    if (x.sign)
        return extended_parts::Invalid();
    if (x == Extended::One())
        return Extended::Zero();
    constexpr std::uint64_t kSqrt2 = 0xB504F333F9DE6484;  // sqrt 2 * 2^63, cut
    const Constants& c = Constant();
    Wide m = WideFromExtended(x);
    int k = m.exponent;
    m.exponent = 0;
    if (m.high > kSqrt2) {
        m.exponent = -1;
        ++k;
    }
    Wide u = m - WideFromInt(1);
    Wide s = u / (u + WideFromInt(2));
    Wide s2 = s * s;
    Wide tail = Scaled(s * s2, 1) * Horner(c.atanh, kAtanhTerms, s2) - u * s;
    if (k == 0)
        return RoundedSurely(u, tail, SlowLn, x);
    Wide kw = WideFromInt(k);
    return RoundedSurely(kw * c.ln2_head, (u + tail) + kw * c.ln2_tail, SlowLn, x);
}
