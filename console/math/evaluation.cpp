#include "evaluation.h"

#include "extended_parts.h"

bool XmathSlowPathForced = false;
long XmathSlowPathCalls = 0;

namespace {

using extended_parts::Kind;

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

bool RoundedIfSure(const Split& value, Extended& result)
{
    // Most sums settle from their 128 bits; the rest from the exact sum.
    // exp's value has no tail, and needs no sum.
    const Float128 sum = IsZero(value.tail) ? value.head : value.head + value.tail;
    return SurelyRoundedAtAGlance(sum, kFastErrorBits, result) ||
           SurelyRounded(value.head, value.tail, kFastErrorBits, result);
}

Extended Evaluated(Extended x, FastValue fast, SlowValue slow)
{
    Extended result;
    if (!XmathSlowPathForced && RoundedIfSure(fast(x), result))
        return result;
    return Climbed(x, slow);
}

// The error of each slow evaluation at P bits, with u = 2^(2-P) the most
// any one operation of LongFloat errs by, relative: the constants, read
// from their tables, err by less than u; every series is summed while its
// terms exceed 2^-(P+8) of the result, and its terms fall by a factor of 2
// or more each, so the rest left out is below 2^-(P+7). A term computed by
// k operations errs by k u of itself, and the terms fall fast enough that
// these add up to about 2u; each addition errs by at most u of a partial
// sum, which stays within 1.5 times the result (2 for the trigonometric
// series). With no series longer than P/2 terms the sum errs by less than
// P u < 2^(12-P) for P up to 1024, the reductions add a few u more (each
// function's file), and the margin 2^(20-P) leaves room to spare; exp's
// squarings, which scale its error, take more of it (exp.cpp).
Extended Climbed(Extended x, SlowValue slow)
{
    ++XmathSlowPathCalls;
    LongFloat y;
    Extended result;
    for (int words = 4; words <= kLongMostWords; words *= 2) {
        y = slow(x, words);
        if (SurelyRounded(y, 64 * words - kSlowErrorMargin, result))
            return result;
    }
    return Rounded(y);
}

bool Negligible(const LongFloat& term, const LongFloat& sum)
{
    return IsZero(term) || term.exponent < sum.exponent - 64L * term.words - 8;
}

Split WithSign(Split value, bool negative)
{
    if (negative) {
        value.head = -value.head;
        value.tail = -value.tail;
    }
    return value;
}
