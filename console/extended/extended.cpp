// The extended format: taking a value apart, the one rounding step, and the
// conversions to and from the machine's integers and doubles.
#include "extended.h"

#include <bit>

#include "extended_parts.h"

using namespace extended_parts;

unsigned ExtendedFlags = 0;

namespace {

constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;  // of the bits below the significand

// The binary64 format, as a store into a double variable writes it.
constexpr int kDoubleFractionBits = 52;
constexpr int kDoubleBias = 1023;
constexpr int kDoubleExponentAll = 0x7FF;
constexpr std::uint64_t kDoubleSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kDoubleHiddenBit = std::uint64_t{1} << kDoubleFractionBits;
constexpr std::uint64_t kDoubleFractionMask = kDoubleHiddenBit - 1;
constexpr std::uint64_t kDoubleQuietBit = kDoubleHiddenBit >> 1;
constexpr std::uint64_t kDoubleInfinity = std::uint64_t{kDoubleExponentAll} << kDoubleFractionBits;
constexpr std::uint64_t kDoubleIndefinite = kDoubleSignBit | kDoubleInfinity | kDoubleQuietBit;
// The significand bits that a double has not: 64 - 53.
constexpr int kDroppedBits = 63 - kDoubleFractionBits;
constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
constexpr std::uint64_t kDroppedHalf = std::uint64_t{1} << (kDroppedBits - 1);

// To nearest, ties to even: up when the bits below are above one half, or
// exactly one half with an odd significand.
bool RoundsUp(std::uint64_t high, std::uint64_t low)
{
    return (low > kHalf) | ((low == kHalf) & ((high & 1) != 0));
}

Extended FromMagnitude(bool sign, std::uint64_t magnitude)
{
    return Rounded(sign, 63, magnitude, 0);
}

double DoubleFromBits(std::uint64_t bits)
{
    return std::bit_cast<double>(bits);
}

// A finite non-zero value rounded once to a double; the x87 store denormalizes
// first and rounds after, which is rounding the exact value to the double
// denormals' grid.
double RoundToDouble(bool sign, int exponent, std::uint64_t significand)
{
    const std::uint64_t signBit = sign ? kDoubleSignBit : 0;
    int biased = exponent + kDoubleBias;
    if (biased >= kDoubleExponentAll) {
        ExtendedFlags |= fpflag::kOverflow;
        return DoubleFromBits(signBit | kDoubleInfinity);
    }
    if (biased < 1) {
        // The bits shifted out only tell that some were set.
        std::uint64_t below = 0;
        multiword::ShiftRightJam(significand, below, 1L - biased);
        significand |= below != 0;
        biased = 0;
    }
    const std::uint64_t dropped = significand & kDroppedMask;
    std::uint64_t kept = significand >> kDroppedBits;
    if (dropped > kDroppedHalf || (dropped == kDroppedHalf && (kept & 1) != 0))
        ++kept;
    // kept holds the hidden bit of a normal, so it adds one to the exponent
    // field, and a carry out of the fraction adds one more: a denormal that
    // rounds up to 2^52 becomes the smallest normal, the largest binade
    // rounding up becomes infinity.
    const std::uint64_t base = biased == 0 ? 0 : std::uint64_t(biased - 1) << kDoubleFractionBits;
    const std::uint64_t bits = base + kept;
    if ((bits & kDoubleInfinity) == kDoubleInfinity)
        ExtendedFlags |= fpflag::kOverflow;
    return DoubleFromBits(signBit | bits);
}

}  // namespace

Extended Rounded(bool sign, int exponent, std::uint64_t high, std::uint64_t low)
{
    // Far outside the range every value is an infinity or a zero; held
    // there, an exponent of any int leaves no sum below to overflow.
    constexpr int kFar = 1 << 20;
    exponent = exponent < -kFar ? -kFar : exponent > kFar ? kFar : exponent;
    if (high == 0) {
        if (low == 0)
            return Extended::Zero(sign);
        high = low;
        low = 0;
        exponent -= 64;
    }
    const int shift = std::countl_zero(high);
    if (shift != 0) {
        high = (high << shift) | (low >> (64 - shift));
        low <<= shift;
        exponent -= shift;
    }
    int biased = exponent + Extended::kBias;
    if (biased < 1) {
        // Gradual underflow: the exact value on the denormals' grid, rounded once.
        multiword::ShiftRightJam(high, low, 1L - biased);
        biased = 0;
    }
    // The step up as one 128-bit sum and selects, not branches on the
    // rounding and carry bits, which no predictor learns: a carry out
    // (1.111...1 rounded up) is the next binade, and the largest denormal
    // rounded up becomes the smallest normal, the only way a denormal's
    // significand reaches the integer bit.
    const Uint128 rounded = Uint128{high} + (RoundsUp(high, low) ? 1 : 0);
    const bool carried = (rounded >> 64) != 0;
    high = carried ? Extended::kIntegerBit : static_cast<std::uint64_t>(rounded);
    biased += carried ? 1 : 0;
    biased += biased == 0 && high == Extended::kIntegerBit ? 1 : 0;
    if (biased >= Extended::kExponentAll) {
        ExtendedFlags |= fpflag::kOverflow;
        return Extended::Infinity(sign);
    }
    return Extended::Bits(sign, static_cast<std::uint16_t>(biased), high);
}

Extended::Extended(std::int32_t value) : Extended(static_cast<std::int64_t>(value)) {}

Extended::Extended(std::int64_t value)
{
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    *this = FromMagnitude(value < 0, magnitude);
}

Extended::Extended(double value)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits & kDoubleSignBit) != 0;
    const int biased = static_cast<int>((bits >> kDoubleFractionBits) & kDoubleExponentAll);
    const std::uint64_t fraction = bits & kDoubleFractionMask;
    if (biased == kDoubleExponentAll) {
        std::uint64_t significand = kIntegerBit | (fraction << kDroppedBits);
        if (fraction != 0 && (fraction & kDoubleQuietBit) == 0) {
            ExtendedFlags |= fpflag::kInvalid;
            significand |= kQuietBit;
        }
        *this = Bits(negative, kExponentAll, significand);
        return;
    }
    if (biased == 0) {  // zeros and denormals
        *this = Rounded(negative, 1 - kDoubleBias - kDoubleFractionBits + 63, fraction, 0);
        return;
    }
    *this = Rounded(negative, biased - kDoubleBias, (kDoubleHiddenBit | fraction) << kDroppedBits, 0);
}

bool IsNaN(Extended a)
{
    const Kind kind = Unpack(a).kind;
    return IsNaNKind(kind) || kind == Kind::kUnsupported;
}

bool IsInfinite(Extended a)
{
    return Unpack(a).kind == Kind::kInfinity;
}

double ToDouble(Extended a)
{
    const Unpacked u = Unpack(a);
    const std::uint64_t signBit = u.sign ? kDoubleSignBit : 0;
    switch (u.kind) {
    case Kind::kUnsupported:
        ExtendedFlags |= fpflag::kInvalid;
        return DoubleFromBits(kDoubleIndefinite);
    case Kind::kSignalingNaN:
        ExtendedFlags |= fpflag::kInvalid;
        [[fallthrough]];
    case Kind::kQuietNaN:
        // The store keeps the top of the payload and sets the quiet bit.
        return DoubleFromBits(signBit | kDoubleInfinity | kDoubleQuietBit |
                              ((u.significand >> kDroppedBits) & kDoubleFractionMask));
    case Kind::kInfinity:
        return DoubleFromBits(signBit | kDoubleInfinity);
    case Kind::kZero:
        return DoubleFromBits(signBit);
    case Kind::kFinite:
        break;
    }
    return RoundToDouble(u.sign, u.exponent, u.significand);
}
