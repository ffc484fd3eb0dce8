// Conversion of the number tokens the dialogue reads. A token is the run of
// bytes above 32 that ReadReal or ReadInteger cut from the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "extended.h"

constexpr std::size_t kRealTokenMax = 64;
constexpr std::size_t kIntegerTokenMax = 32;

struct RealToken {
    bool valid = false;
    Extended value;  // +-infinity when the value is beyond the extended range
};

// [+-] digits [. digits] [(E|e) [+-] digits], where the digits on either
// side of the point may be missing ("5.", ".5", "." and "E5" are valid, a
// sign alone is not). All digits form one integer in extended precision,
// which is then multiplied or divided by the power of ten that the exponent
// and the decimals call for, exactly and with one rounding: "-2.5e-1" is
// 25 / 10^2, negated, and "-3461980000000e27" is "-346198e34". The integer
// is exact up to 19 digits; each digit beyond rounds it twice, at the
// multiplication by ten and at the addition of the digit. A sign needs
// something after it, though a point or an exponent is enough ("-E5" is 0).
// A zero mantissa is 0 whatever the exponent; otherwise a value beyond the
// range is +-infinity, with the overflow flag, and one below half the
// smallest denormal is 0, with no invalid operation or division by zero on
// the way. Meant for tokens of at most kRealTokenMax characters.
RealToken ConvertReal(std::string_view token);

struct IntegerToken {
    bool valid = false;
    std::int32_t value = 0;
};

// [+-] then decimal digits within -2147483648..2147483647, or "$", "x", "X",
// "0x" or "0X" and up to 8 significant hex digits taken as a two's complement
// 32-bit value, which "-" negates: "$FFFFFFFF" is -1, "-$10" is -16.
IntegerToken ConvertInteger(std::string_view token);
