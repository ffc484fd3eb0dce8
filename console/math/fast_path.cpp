#include "fast_path.h"

#include "extended_parts.h"
#include "slow_path.h"

namespace {

using extended_parts::Kind;

// The fast sum errs by 2^-124 of the true value; the rounding test allows
// for twice that, and for the rounding of the sum itself (b jammed where it
// lies more than 2^-190 below a).
constexpr int kFastErrorBits = 122;

}  // namespace

bool SpecialOperand(Extended x, const SpecialResults& results, Extended& result)
{
    const Kind kind = extended_parts::Unpack(x).kind;
    switch (kind) {
    case Kind::kSignalingNaN:
        ExtendedFlags |= fpflag::kInvalid;
        [[fallthrough]];
    case Kind::kQuietNaN:
        result = extended_parts::Quieted(x);
        return true;
    case Kind::kUnsupported:
        result = extended_parts::Invalid();
        return true;
    case Kind::kZero:
        result = results.ofZero(x);
        return true;
    case Kind::kInfinity:
        result = results.ofInfinity(x);
        return true;
    case Kind::kFinite:
        break;
    }
    return false;
}

Extended RoundedSurely(const Wide& head, const Wide& tail, SlowFunction slow, Extended x)
{
    Extended result;
    if (!XmathSlowPathForced && SurelyRoundedSum(head, tail, kFastErrorBits, result))
        return result;
    return slow(x);
}

Extended RoundedSplit(Split s, bool negative, SlowFunction slow, Extended x)
{
    if (negative) {
        s.head = -s.head;
        s.tail = -s.tail;
    }
    return RoundedSurely(s.head, s.tail, slow, x);
}
