// What the format and the operations share beyond the public interface: the
// kinds of operand the x87 tells apart, an operand taken apart into a
// normalized significand and an unbiased exponent, and an exact
// intermediate of many words rounded once. Its words are multiword.h's.
#pragma once

#include <bit>
#include <climits>
#include <cstdint>

#include "extended.h"
#include "multiword.h"

namespace extended_parts {

constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;  // set in a quiet NaN
constexpr int kMinExponent = 1 - Extended::kBias;            // of the normals and the denormals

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

// An invalid operation: the flag, and the real indefinite.
inline Extended Invalid()
{
    ExtendedFlags |= fpflag::kInvalid;
    return kIndefinite;
}

// A NaN with its quiet bit set; sign and payload kept.
inline Extended Quieted(Extended nan)
{
    return Extended::Bits(nan.sign, Extended::kExponentAll, nan.significand | kQuietBit);
}

// The integer m[0..n) whose top bit has the weight 2^exponent, rounded
// once: its top two words go to Rounded, the words below them and
// `inexact` (a rest already dropped) only as the sticky bit.
inline Extended RoundedWords(bool sign, int exponent, const std::uint64_t* m, int n, bool inexact = false)
{
    const bool below = inexact || (n > 2 && !multiword::IsZero(m + 2, n - 2));
    return Rounded(sign, exponent, m[0], (n > 1 ? m[1] : 0) | (below ? 1 : 0));
}

inline bool IsNaNKind(Kind kind)
{
    return kind == Kind::kQuietNaN || kind == Kind::kSignalingNaN;
}

// An operand's kind, and for a finite one its normalized significand and
// exponent.
inline Unpacked Unpack(Extended a)
{
    const std::uint64_t fraction = a.significand & ~Extended::kIntegerBit;
    const bool integerBit = (a.significand & Extended::kIntegerBit) != 0;
    if (a.exponent == Extended::kExponentAll) {
        if (!integerBit)  // pseudo-infinity or pseudo-NaN
            return {Kind::kUnsupported, a.sign, 0, a.significand};
        if (fraction == 0)
            return {Kind::kInfinity, a.sign, kInfinityExponent, a.significand};
        const Kind nan = (a.significand & kQuietBit) != 0 ? Kind::kQuietNaN : Kind::kSignalingNaN;
        return {nan, a.sign, 0, a.significand};
    }
    if (a.exponent != 0 && !integerBit)  // an unnormal
        return {Kind::kUnsupported, a.sign, 0, a.significand};
    if (a.significand == 0)
        return {Kind::kZero, a.sign, kZeroExponent, 0};
    // Denormals and pseudo-denormals share the exponent of the smallest normals.
    const int shift = std::countl_zero(a.significand);
    const int exponent = (a.exponent == 0 ? kMinExponent : a.exponent - Extended::kBias) - shift;
    return {Kind::kFinite, a.sign, exponent, a.significand << shift};
}

// Whether a is finite and nonzero: a normal or a denormal.
inline bool IsFiniteNonzero(Extended a)
{
    return Unpack(a).kind == Kind::kFinite;
}

}  // namespace extended_parts
