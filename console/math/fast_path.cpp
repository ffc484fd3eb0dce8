/*
 * Settles operands that need no evaluation, then rounds a head and tail once, falling back to the
 * slow function when neither rounding test is sure.
 */
#include "fast_path.h"

#include "extended_parts.h"
#include "slow_path.h"

namespace {

using extended_parts::Kind;

}  // namespace

bool SpecialOperand(Extended x, const SpecialResults& results, Extended& result)
{
    const Kind kind = extended_parts::Unpack(x).kind;
    switch (kind) {
    case Kind::kSignalingNaN:
        // ORed in, so flags already raised stay set.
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
        // `result` stays unwritten here, so a caller may read it only after true.
        break;
    }
    return false;
}

Extended RoundedSurely(const Split& value, SlowFunction slow, Extended x)
{
    const Wide& head = value.head;
    const Wide& tail = value.tail;
    Extended result;
    if (XmathSlowPathForced)
        return slow(x);
    // Most sums settle from their 128 bits; the rest from the exact sum.
    if (SurelyRoundedAtAGlance(head + tail, kFastErrorBits, result) ||
        SurelyRoundedSum(head, tail, kFastErrorBits, result))
        return result;
    // Reached, for instance, when the sum's low word lies within 2^24 of 2^63 (129 -
    // kFastErrorBits = 24) and the exact sum stays undecided too.
    return slow(x);
}

Split WithSign(Split value, bool negative)
{
    // Both parts flip: negating the head alone would give -h + t, not -(h + t).
    if (negative) {
        value.head = -value.head;
        value.tail = -value.tail;
    }
    return value;
}
