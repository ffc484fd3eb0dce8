// The text forms of numbers that the dialogue writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "extended.h"

// The fixed form of WriteReal: sign, digits, point and `decimals` decimals,
// padded in front with blanks to `width`. A value below 10 is carried to its
// 17th decimal, a larger one to 18 or 19 significant digits, and rounded
// half up on the decimal digits: RealText(2.5, 0, 0) is "3",
// RealText(-0.5, 5, 7) is "-0.5000000". Magnitudes from 2^120 up take the
// floating form with width - 8 significant digits (2 to 18):
// RealText(2.7429766753225874e41, 5, 7) is " 2.7E+0041". NaN and the
// infinities are "Nan", "+Inf" and "-Inf". Widths above 255 count as 255,
// decimals above 216 as 216, negative ones as 0.
std::string RealText(Extended value, int width, int decimals);

// The digits that the forms round from. For a finite magnitude a: the
// scaled m with a about m * 10^d (from 10 on 1 <= m < 16, reached by
// dividing by exact powers of ten with one rounding each; below 10 m is a
// and d is 0), and m * 10^17 rounded to 64 bits, then to an integer with
// ties to even, as 19 digits with leading zeros. For 2^120 they are
// "0132922799578491587" with d = 36; for 0.5, "0050000000000000000" with d = 0.
// The sign is ignored. A NaN, an infinity, and an encoding the unit refuses
// (an unnormal, a pseudo-NaN, a pseudo-infinity) have no digits and d = 0.
struct ScaledDigits {
    std::string digits;
    int d = 0;
};
ScaledDigits ScaledDigitsOf(Extended magnitude);

// Decimal digits with "-" in front when negative, no blanks: the text of
// WriteIntegerText (digits.h) as a string.
std::string IntegerText(std::int32_t value);
