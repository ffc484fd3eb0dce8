// The table of hard cases of the math functions: arguments whose value
// lies within 2^-50 ulp of a rounding midpoint, each with its correctly
// rounded result (xmath_hard_cases.inc, and the method of its search in
// the program that writes it, tools/xmath_hard_cases_gen.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "extended.h"
#include "xmath.h"

struct HardCase {
    const char* function;  // "Sin", "Cos", "Exp" or "Ln"
    int sign;
    std::uint16_t exponent;
    std::uint64_t significand;
    double distance;  // log2 of the distance from the midpoint, in ulps
    int result_sign;
    std::uint16_t result_exponent;
    std::uint64_t result_significand;
};

inline constexpr HardCase kHardCases[] = {
#include "xmath_hard_cases.inc"
};

inline Extended ArgumentOf(const HardCase& c)
{
    return Extended::Bits(c.sign != 0, c.exponent, c.significand);
}

inline Extended ResultOf(const HardCase& c)
{
    return Extended::Bits(c.result_sign != 0, c.result_exponent, c.result_significand);
}

// The function the case names.
inline Extended (*FunctionOf(const HardCase& c))(Extended)
{
    const std::string name = c.function;
    return name == "Sin" ? Sin : name == "Cos" ? Cos : name == "Exp" ? Exp : Ln;
}
