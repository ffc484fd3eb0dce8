// The 80-bit extended format, computed in software so that every CPU gives
// the same bits: a sign, a 15-bit biased exponent and a 64-bit significand
// whose integer bit is explicit. Every operation rounds to nearest with ties
// to even at 64 bits over the full exponent range, denormals included, as the
// x87 unit does with a 64-bit significand and its exceptions masked. The
// invalid-operation, division-by-zero and overflow faults are not trapped:
// they raise sticky flags that the dialogue reads at each store into a double
// and after each real it reads.
#pragma once

#include <cstdint>

struct Extended {
    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kExponentAll = 0x7FFF;  // infinities and NaNs
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    bool sign = false;              // set for negative values, -0 included
    std::uint16_t exponent = 0;     // biased; 0 for zeros and denormals
    std::uint64_t significand = 0;  // bit 63 is the integer bit

    constexpr Extended() = default;
    // Exact: every int32, int64 and double has an extended form.
    Extended(std::int32_t value);
    Extended(std::int64_t value);
    Extended(double value);  // a signalling NaN is quieted with the invalid flag

    // A value given by its fields, for exact constants.
    static constexpr Extended Bits(bool sign, std::uint16_t exponent, std::uint64_t significand)
    {
        Extended x;
        x.sign = sign;
        x.exponent = exponent;
        x.significand = significand;
        return x;
    }

    // The values the operations give by name rather than by their fields.
    static constexpr Extended Zero(bool sign = false) { return Bits(sign, 0, 0); }
    static constexpr Extended One() { return Bits(false, kBias, kIntegerBit); }
    static constexpr Extended Infinity(bool sign) { return Bits(sign, kExponentAll, kIntegerBit); }
};

// The sticky flags, raised where the x87 raises them; nothing but the
// dialogue clears them.
namespace fpflag {
constexpr unsigned kInvalid = 0x01;
constexpr unsigned kZeroDivide = 0x04;
constexpr unsigned kOverflow = 0x08;
}  // namespace fpflag
extern unsigned ExtendedFlags;

// (-1)^sign * (high + low / 2^64) * 2^(exponent - 63), rounded once to the
// format: to nearest, ties to even, denormal or zero below the normal range,
// infinity with the overflow flag above it. `low` holds the bits below the
// significand; a caller with more bits than these ORs them into its lowest
// bit. high = 0 with low = 0 is a zero of that sign. The exponent is not
// biased: Rounded(false, 0, 1 << 63, 0) is 1. A high without its top bit is
// shifted up first, low with it; a sticky bit in low stays below the
// rounding position as long as high is 2 or more. Any int exponent is taken.
Extended Rounded(bool sign, int exponent, std::uint64_t high, std::uint64_t low);

Extended operator+(Extended a, Extended b);
Extended operator-(Extended a, Extended b);
Extended operator*(Extended a, Extended b);
Extended operator/(Extended a, Extended b);
Extended operator-(Extended a);  // flips the sign bit only, NaNs included
Extended Abs(Extended a);        // clears the sign bit only

// IEEE comparisons: a NaN is unordered, == and != are quiet, the ordered
// ones raise the invalid flag on a NaN.
bool operator==(Extended a, Extended b);
bool operator!=(Extended a, Extended b);
bool operator<(Extended a, Extended b);
bool operator<=(Extended a, Extended b);
bool operator>(Extended a, Extended b);
bool operator>=(Extended a, Extended b);

bool IsNaN(Extended a);  // the encodings the x87 rejects count as NaNs
bool IsInfinite(Extended a);

// Rounded to double as a store into a double variable rounds: beyond the
// double range it is an infinity with the overflow flag, below it a double
// denormal or zero; a signalling NaN raises the invalid flag.
double ToDouble(Extended a);
