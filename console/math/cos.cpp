// cos x: the series of the reduced argument, cos r in the even quadrants
// and sin r in the odd ones. r is within 2^-110.9 of itself (reduction.cpp),
// which moves sin r and cos r by no more, relatively, and the series are
// within 2^-112 of the result (series.cpp): less than 2^-107 in all.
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
    return RoundedSurely(CosValue(x), SlowCos, x);
}

Split CosValue(Extended x)
{
    Reduced reduced = ReducedByHalfPi(x);
    Split s = reduced.quadrant % 2 == 0 ? CosOfReduced(reduced.fixed) : SinOfReduced(reduced.r, reduced.fixed);
    return WithSign(s, reduced.quadrant == 1 || reduced.quadrant == 2);
}
