// The four operations, negation, absolute value and the comparisons of the
// extended format. Each operation settles the special operands first (NaNs,
// the encodings the x87 rejects, infinities, zeros) and then computes an
// exact intermediate, or one whose lowest bit is sticky, for Rounded.
#include "extended.h"
#include "extended_parts.h"

using namespace extended_parts;

namespace {

// The x87's answer when an operand is a NaN or an encoding it does not
// support. A signalling NaN raises the invalid flag. Of two NaNs the larger
// significand wins, so a quiet NaN wins over a signalling one.
// Gives false when both operands are numbers.
bool NaNOperand(Extended a, Kind ka, Extended b, Kind kb, Extended& result)
{
    if (ka == Kind::kUnsupported || kb == Kind::kUnsupported) {
        result = Invalid();
        return true;
    }
    const bool aNaN = IsNaNKind(ka);
    const bool bNaN = IsNaNKind(kb);
    if (!aNaN && !bNaN)
        return false;
    if (ka == Kind::kSignalingNaN || kb == Kind::kSignalingNaN)
        ExtendedFlags |= fpflag::kInvalid;
    if (aNaN && bNaN) {
        if (a.significand != b.significand)
            result = Quieted(a.significand > b.significand ? a : b);
        else  // of two NaNs that differ in the sign only, the positive one
            result = Quieted(Extended::Bits(a.sign && b.sign, a.exponent, a.significand));
    } else {
        result = Quieted(aNaN ? a : b);
    }
    return true;
}

// The exact value of x as Rounded takes it; for a pseudo-denormal or an
// operand beside a zero this gives the canonical encoding.
Extended Canonical(bool sign, const Unpacked& x)
{
    return Rounded(sign, x.exponent, x.significand, 0);
}

bool MagnitudeBelow(const Unpacked& x, const Unpacked& y)
{
    return x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand);
}

// |x| + |y| with |x| >= |y|: y is aligned below x with a sticky bit, the sum
// carries at most one bit out.
Extended AddMagnitudes(bool sign, const Unpacked& x, const Unpacked& y)
{
    std::uint64_t high = y.significand;
    std::uint64_t low = 0;
    multiword::ShiftRightJam(high, low, x.exponent - y.exponent);
    int exponent = x.exponent;
    high += x.significand;
    if (high < x.significand) {  // carry out of the integer bit
        multiword::ShiftRightJam(high, low, 1);
        high |= Extended::kIntegerBit;
        ++exponent;
    }
    return Rounded(sign, exponent, high, low);
}

// |x| - |y| with |x| > |y|. With exponents a distance of two or more apart
// the difference keeps its top bit within one place, so the sticky bit lies
// far below the rounding position; closer, nothing is shifted out.
Extended SubtractMagnitudes(bool sign, const Unpacked& x, const Unpacked& y)
{
    std::uint64_t high = y.significand;
    std::uint64_t low = 0;
    multiword::ShiftRightJam(high, low, x.exponent - y.exponent);
    const std::uint64_t borrow = low != 0;
    low = 0 - low;
    high = x.significand - high - borrow;
    return Rounded(sign, x.exponent, high, low);
}

// a + b with b's sign given, so that subtraction is addition of -b; a NaN b
// is still returned with the sign it had.
Extended Sum(Extended a, Extended b, bool bSign)
{
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    Extended result;
    if (NaNOperand(a, x.kind, b, y.kind, result))
        return result;
    if (x.kind == Kind::kInfinity) {
        if (y.kind == Kind::kInfinity && x.sign != bSign)
            return Invalid();
        return Extended::Infinity(x.sign);
    }
    if (y.kind == Kind::kInfinity)
        return Extended::Infinity(bSign);
    if (x.kind == Kind::kZero && y.kind == Kind::kZero)
        return Extended::Zero(x.sign && bSign);  // -0 only for -0 + -0 when rounding to nearest
    if (y.kind == Kind::kZero)
        return Canonical(x.sign, x);
    if (x.kind == Kind::kZero)
        return Canonical(bSign, y);
    if (x.sign == bSign)
        return MagnitudeBelow(x, y) ? AddMagnitudes(bSign, y, x) : AddMagnitudes(x.sign, x, y);
    if (MagnitudeBelow(x, y))
        return SubtractMagnitudes(bSign, y, x);
    if (MagnitudeBelow(y, x))
        return SubtractMagnitudes(x.sign, x, y);
    return Extended::Zero(false);  // x - x is +0 when rounding to nearest
}

enum class Order { kLess, kEqual, kGreater, kUnordered };

// The x87 compares: a NaN or a rejected encoding is unordered; the invalid
// flag is raised for a signalling NaN, a rejected encoding, and for any NaN
// when the comparison is an ordered one.
Order Compare(Extended a, Extended b, bool ordered)
{
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    const bool unsupported = x.kind == Kind::kUnsupported || y.kind == Kind::kUnsupported;
    const bool signalling = x.kind == Kind::kSignalingNaN || y.kind == Kind::kSignalingNaN;
    if (unsupported || IsNaNKind(x.kind) || IsNaNKind(y.kind)) {
        if (unsupported || signalling || ordered)
            ExtendedFlags |= fpflag::kInvalid;
        return Order::kUnordered;
    }
    if (x.kind == Kind::kZero && y.kind == Kind::kZero)
        return Order::kEqual;  // +0 = -0
    if (x.sign != y.sign)
        return x.sign ? Order::kLess : Order::kGreater;
    if (MagnitudeBelow(x, y))
        return x.sign ? Order::kGreater : Order::kLess;
    if (MagnitudeBelow(y, x))
        return x.sign ? Order::kLess : Order::kGreater;
    return Order::kEqual;
}

}  // namespace

Extended operator+(Extended a, Extended b)
{
    return Sum(a, b, b.sign);
}

Extended operator-(Extended a, Extended b)
{
    return Sum(a, b, !b.sign);
}

Extended operator*(Extended a, Extended b)
{
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    Extended result;
    if (NaNOperand(a, x.kind, b, y.kind, result))
        return result;
    const bool sign = x.sign != y.sign;
    if (x.kind == Kind::kInfinity || y.kind == Kind::kInfinity) {
        if (x.kind == Kind::kZero || y.kind == Kind::kZero)
            return Invalid();
        return Extended::Infinity(sign);
    }
    if (x.kind == Kind::kZero || y.kind == Kind::kZero)
        return Extended::Zero(sign);
    // Both significands lie in [2^63, 2^64), the exact product in [2^126, 2^128).
    const multiword::Product product = multiword::Multiply64(x.significand, y.significand);
    return Rounded(sign, x.exponent + y.exponent + 1, product.high, product.low);
}

Extended operator/(Extended a, Extended b)
{
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    Extended result;
    if (NaNOperand(a, x.kind, b, y.kind, result))
        return result;
    const bool sign = x.sign != y.sign;
    if (x.kind == Kind::kInfinity)
        return y.kind == Kind::kInfinity ? Invalid() : Extended::Infinity(sign);
    if (y.kind == Kind::kInfinity)
        return Extended::Zero(sign);
    if (y.kind == Kind::kZero) {
        if (x.kind == Kind::kZero)
            return Invalid();
        ExtendedFlags |= fpflag::kZeroDivide;
        return Extended::Infinity(sign);
    }
    if (x.kind == Kind::kZero)
        return Extended::Zero(sign);
    // Two steps of 128 by 64 bits give 64 quotient bits beyond the first
    // ones; the last remainder is the sticky bit.
    const Uint128 first = (Uint128{x.significand} << 64) / y.significand;
    const Uint128 rest = (Uint128{x.significand} << 64) % y.significand;
    const auto next = static_cast<std::uint64_t>((rest << 64) / y.significand);
    const bool inexact = (rest << 64) % y.significand != 0;
    if (first >> 64 != 0) {  // |x| >= |y| in significand: a quotient in [1, 2)
        const auto high = static_cast<std::uint64_t>(first >> 1);
        const std::uint64_t low = (static_cast<std::uint64_t>(first) << 63) | (next >> 1) | (next & 1) | inexact;
        return Rounded(sign, x.exponent - y.exponent, high, low);
    }
    return Rounded(sign, x.exponent - y.exponent - 1, static_cast<std::uint64_t>(first), next | inexact);
}

Extended operator-(Extended a)
{
    a.sign = !a.sign;
    return a;
}

Extended Abs(Extended a)
{
    a.sign = false;
    return a;
}

bool operator==(Extended a, Extended b)
{
    return Compare(a, b, false) == Order::kEqual;
}

bool operator!=(Extended a, Extended b)
{
    return Compare(a, b, false) != Order::kEqual;
}

bool operator<(Extended a, Extended b)
{
    return Compare(a, b, true) == Order::kLess;
}

bool operator<=(Extended a, Extended b)
{
    const Order order = Compare(a, b, true);
    return order == Order::kLess || order == Order::kEqual;
}

bool operator>(Extended a, Extended b)
{
    return Compare(a, b, true) == Order::kGreater;
}

bool operator>=(Extended a, Extended b)
{
    const Order order = Compare(a, b, true);
    return order == Order::kGreater || order == Order::kEqual;
}
