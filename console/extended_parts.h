// What the format and the operations share beyond the public interface: the
// kinds of operand the x87 tells apart, an operand taken apart into a
// normalized significand and an unbiased exponent, and the 128-bit word of
// the exact intermediates.
#pragma once

#include <climits>
#include <cstdint>

#include "extended.h"

__extension__ typedef unsigned __int128 Uint128;

namespace extended_parts {

constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;  // set in a quiet NaN
constexpr int kMinExponent = 1 - Extended::kBias;             // of the normals and the denormals

// What the x87 answers for an invalid operation: the "real indefinite".
constexpr Extended kIndefinite = Extended::Bits(true, Extended::kExponentAll, Extended::kIntegerBit | kQuietBit);

enum class Kind { kZero, kFinite, kInfinity, kQuietNaN, kSignalingNaN, kUnsupported };

// A finite value is significand * 2^(exponent - 63) with the integer bit of
// the significand set, denormals included. Zeros and infinities carry
// exponents below and above every finite one, so that magnitudes order by
// (exponent, significand).
struct Unpacked {
    Kind kind;
    bool sign;
    int exponent;
    std::uint64_t significand;
};

constexpr int kZeroExponent = INT_MIN;
constexpr int kInfinityExponent = INT_MAX;

Unpacked Unpack(Extended a);

inline bool IsNaNKind(Kind kind)
{
    return kind == Kind::kQuietNaN || kind == Kind::kSignalingNaN;
}

// Shifts high:low right by n bits; whatever falls out is ORed into the
// lowest bit, so that rounding still sees that the value lay above.
void ShiftRightSticky(std::uint64_t& high, std::uint64_t& low, int n);

}  // namespace extended_parts
