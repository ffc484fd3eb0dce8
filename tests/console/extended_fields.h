// What the checks of the extended arithmetic need of a value beside the
// type itself: equality of all its bits (a zero's sign and a NaN's payload
// included) and its fields as text for failure messages.
#pragma once

#include <cstdio>
#include <string>

#include "extended.h"

inline bool SameBits(Extended a, Extended b)
{
    return a.sign == b.sign && a.exponent == b.exponent && a.significand == b.significand;
}

// "-0x3FFF:8000000000000000" for -1.
inline std::string FieldsOf(Extended a)
{
    char text[40];
    std::snprintf(text, sizeof text, "%c0x%04X:%016llX", a.sign ? '-' : '+', unsigned{a.exponent},
                  static_cast<unsigned long long>(a.significand));
    return text;
}
