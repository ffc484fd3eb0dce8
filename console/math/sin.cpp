// sin x: the series of the reduced argument, sin r in the even quadrants
// and cos r in the odd ones. r is exact to 3 2^-128 |r| and the series to
// 2^-126 of the result.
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
    Reduced reduced = ReducedByHalfPi(x);
    Split s = reduced.quadrant % 2 == 0 ? SinOfReduced(reduced.r) : CosOfReduced(reduced.r);
    return RoundedSplit(s, (reduced.quadrant >= 2) != x.sign, SlowSin, x);
}
