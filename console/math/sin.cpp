// sin x: the series of the reduced argument, sin r in the even quadrants
// and cos r in the odd ones. r is within 2^-110.9 of itself (reduction.cpp),
// which moves sin r and cos r by no more, relatively, and the series are
// within 2^-112 of the result (series.cpp): less than 2^-107 in all.
#include "extended_parts.h"
#include "fast_path.h"
#include "reduction.h"
#include "slow_path.h"
#include "xmath.h"

Extended Sin(Extended x)
{
    static constexpr SpecialResults kSpecial = {[](Extended zero) { return zero; },
                                                [](Extended) { return extended_parts::Invalid(); }};
    Extended special;
    if (SpecialOperand(x, kSpecial, special))
        return special;
    return RoundedSurely(SinValue(x), SlowSin, x);
}

Split SinValue(Extended x)
{
    Reduced reduced = ReducedByHalfPi(x);
    Split s = reduced.quadrant % 2 == 0 ? SinOfReduced(reduced.r, reduced.fixed) : CosOfReduced(reduced.fixed);
    return WithSign(s, (reduced.quadrant >= 2) != x.sign);
}
