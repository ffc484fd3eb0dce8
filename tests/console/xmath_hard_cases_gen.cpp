// Writes tests/console/xmath_hard_cases.inc to standard output:
//   xmath_hard_cases_gen > tests/console/xmath_hard_cases.inc
//
// Arguments whose function value lies within 2^-50 ulp of a rounding
// midpoint, found where the function is nearly a short binary fraction:
// e^x = 1 + x + x^2/2 + ... and cos x = 1 - x^2/2 + ... near 0, sin x =
// x - x^3/6 + ... near 0, ln(1 + u) = u - u^2/2 + ... near 1. There the
// first terms at x = k 2^e, for a small odd k, are short binary fractions
// that often fall exactly on a midpoint, and the next term, far smaller,
// puts the value just beside it. Every such x over a range of k and e is
// measured in MPFR at 400 bits; the distance of the value from the nearest
// midpoint, in ulps, keeps or drops it. Random arguments come that near
// about once in 2^50.
#include <cstdint>  // before mpfr.h, for its functions on intmax_t

#include <mpfr.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <vector>

#include "extended.h"
#include "mpfr_oracle.h"

namespace {

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

struct Family {
    const char* name;
    MpfrFunction f;
    bool nearOne;  // x = 1 + k 2^e instead of k 2^e
    int lowest;    // the range of e
    int highest;
};

const Family kFamilies[] = {
    {"Exp", mpfr_exp, false, -80, -56},
    {"Cos", mpfr_cos, false, -48, -24},
    {"Sin", mpfr_sin, false, -48, -16},
    {"Ln", mpfr_log, true, -70, -40},
};

constexpr double kKeptUlps = 0x1p-50;

// Found by others, and kept with the rest.
struct Known {
    const char* name;
    MpfrFunction f;
    Extended x;
};
const Known kKnown[] = {
    {"Exp", mpfr_exp, Extended::Bits(false, 0x3FFF, 0xFF1D5C6DD26FC06B)},
};

void Row(const char* name, Extended x, double distance)
{
    std::printf("{\"%s\", %d, 0x%04X, 0x%016" PRIX64 ", %.1f},\n", name, x.sign ? 1 : 0, unsigned{x.exponent},
                x.significand, distance);
}

// log2 of the distance of f(x) from the nearest midpoint, in ulps of the
// binade of f(x); 0 for a result outside the normal range.
double MidpointDistance(MpfrFunction f, Extended x)
{
    mpfr_t in, y, t;
    mpfr_inits2(400, in, y, t, static_cast<mpfr_ptr>(nullptr));
    oracle::SetExtended(in, x);
    f(y, in, MPFR_RNDN);
    const long exponent = mpfr_get_exp(y) - 1;  // the weight of the leading bit
    double distance = 0;
    if (exponent > 1 - Extended::kBias && exponent < Extended::kBias) {
        mpfr_abs(t, y, MPFR_RNDN);
        mpfr_mul_2si(t, t, 63 - exponent, MPFR_RNDN);
        mpfr_frac(t, t, MPFR_RNDN);
        mpfr_sub_d(t, t, 0.5, MPFR_RNDN);
        mpfr_abs(t, t, MPFR_RNDN);
        distance = mpfr_zero_p(t) ? -1000 : std::log2(mpfr_get_d(t, MPFR_RNDN));
    }
    mpfr_clears(in, y, t, static_cast<mpfr_ptr>(nullptr));
    return distance;
}

// k 2^e, or 1 + k 2^e, as an extended value when it is one.
bool Candidate(const Family& family, bool negative, std::uint64_t k, int e, Extended& x)
{
    mpfr_t v;
    mpfr_init2(v, 200);
    mpfr_set_ui_2exp(v, static_cast<unsigned long>(k), e, MPFR_RNDN);
    if (negative)
        mpfr_neg(v, v, MPFR_RNDN);
    if (family.nearOne)
        mpfr_add_ui(v, v, 1, MPFR_RNDN);
    mpfr_t rounded;
    mpfr_init2(rounded, 64);
    const bool exact = mpfr_set(rounded, v, MPFR_RNDN) == 0;
    x = oracle::FieldsFrom(rounded);
    mpfr_clears(v, rounded, static_cast<mpfr_ptr>(nullptr));
    return exact;
}

}  // namespace

int main()
{
    std::printf("// Written by tests/console/xmath_hard_cases_gen.cpp; do not edit.\n");
    std::printf("// function, argument, log2 of its value's distance from a midpoint in ulps\n");
    std::printf("// clang-format off\n");
    for (const Family& family : kFamilies) {
        for (int e = family.lowest; e <= family.highest; ++e) {
            for (std::uint64_t k = 1; k < 4096; k += 2) {
                for (bool negative : {false, true}) {
                    Extended x;
                    if (!Candidate(family, negative, k, e, x))
                        continue;
                    const double distance = MidpointDistance(family.f, x);
                    if (distance < 0 && distance < std::log2(kKeptUlps))
                        Row(family.name, x, distance);
                }
            }
        }
    }
    for (const Known& known : kKnown)
        Row(known.name, known.x, MidpointDistance(known.f, known.x));
    return 0;
}
