// cos x: the series of the reduced argument, cos r in the even quadrants
// and sin r in the odd ones. r is exact to 3 2^-128 |r| and the series to
// 2^-126 of the result.
#include "extended_parts.h"
#include "fast_path.h"
#include "reduction.h"
#include "slow_path.h"
#include "xmath.h"

Extended Cos(Extended x)
{
    static constexpr SpecialResults kSpecial = {[](Extended) { return Extended::One(); },
                                                [](Extended) { return extended_parts::Invalid(); }};
    Extended special;
    if (SpecialOperand(x, kSpecial, special))
        return special;
    Reduced reduced = ReducedByHalfPi(x);
    Split s = reduced.quadrant % 2 == 0 ? CosOfReduced(reduced.r) : SinOfReduced(reduced.r);
    return RoundedSplit(s, reduced.quadrant == 1 || reduced.quadrant == 2, SlowCos, x);
}
