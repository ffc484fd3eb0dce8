// Writes tests/console/xmath_hard_cases.inc to standard output:
//   xmath_hard_cases_gen > tests/console/xmath_hard_cases.inc
//
// Arguments whose function value lies within 2^-50 ulp of a rounding
// midpoint (random arguments come that near about once in 2^50), found by
// two searches, each measuring its candidates in MPFR at 400 bits:
// - Short binary fractions: e^x = 1 + x + x^2/2 + ... and cos x = 1 - x^2/2
//   + ... near 0, sin x = x - x^3/6 + ... near 0, ln(1 + u) = u - u^2/2 +
//   ... near 1. At x = k 2^e, for a small odd k, the first terms are short
//   binary fractions that often fall exactly on a midpoint, and the next
//   term, far smaller, puts the value just beside it.
// - Slow crossings: where the value in ulps, less a whole multiple of the
//   argument's step, moves by less than 2^-56 from one argument to the
//   next (e^x, sin x and cos x near 0, over whole binades of x), it crosses
//   each midpoint between two arguments, and one of the two lies within
//   half that step of it. Each crossing is found by bisection.
#include <cstdint>  // before mpfr.h, for its functions on intmax_t

#include <mpfr.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>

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

// f(x) correctly rounded to the format, denormals included.
Extended CorrectlyRounded(MpfrFunction f, Extended x)
{
    mpfr_t in, out;
    mpfr_inits2(64, in, out, static_cast<mpfr_ptr>(nullptr));
    oracle::SetExtended(in, x);
    const int ternary = f(out, in, MPFR_RNDN);
    const Extended result = oracle::InFormat(out, ternary);
    mpfr_clears(in, out, static_cast<mpfr_ptr>(nullptr));
    return result;
}

// Each argument once, though both searches may find it, with its result.
void Row(const char* name, MpfrFunction f, Extended x, double distance)
{
    static std::set<std::tuple<std::string, bool, std::uint16_t, std::uint64_t>> written;
    if (!written.insert({name, x.sign, x.exponent, x.significand}).second)
        return;
    const Extended y = CorrectlyRounded(f, x);
    std::printf("{\"%s\", %d, 0x%04X, 0x%016" PRIX64 ", %.1f, %d, 0x%04X, 0x%016" PRIX64 "},\n", name,
                x.sign ? 1 : 0, unsigned{x.exponent}, x.significand, distance, y.sign ? 1 : 0,
                unsigned{y.exponent}, y.significand);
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

// Binades of x = +-i 2^(e-63), i in [2^63, 2^64), where the value of f in
// ulps of one binade of results, less `slope` i, moves slowly and in one
// direction: that value is G(i) below.
struct Crossing {
    const char* name;
    MpfrFunction f;
    bool negative;
    int lowest;  // the range of e
    int highest;
    int slope;  // 1 where f(x) is about x, else 0
};

const Crossing kCrossings[] = {
    {"Exp", mpfr_exp, false, -64, -57, 0},
    {"Exp", mpfr_exp, true, -65, -58, 0},
    {"Sin", mpfr_sin, false, -33, -28, 1},
    {"Cos", mpfr_cos, false, -34, -29, 0},
};

Extended ArgumentAt(const Crossing& c, int e, std::uint64_t i)
{
    return Extended::Bits(c.negative, static_cast<std::uint16_t>(e + Extended::kBias), i);
}

// f(x) / 2^ulp less slope i, in MPFR.
void ValueAt(const Crossing& c, int e, long ulp, std::uint64_t i, mpfr_t g)
{
    mpfr_t in;
    mpfr_init2(in, 64);
    oracle::SetExtended(in, ArgumentAt(c, e, i));
    c.f(g, in, MPFR_RNDN);
    mpfr_mul_2si(g, g, -ulp, MPFR_RNDN);
    if (c.slope != 0) {
        mpfr_set_prec(in, 64);
        mpfr_set_uj(in, i, MPFR_RNDN);
        mpfr_sub(g, g, in, MPFR_RNDN);
    }
    mpfr_clear(in);
}

// Every argument next to a midpoint crossing of the binade e, kept when it
// lies within kKeptUlps.
void Cross(const Crossing& c, int e)
{
    constexpr std::uint64_t kFirst = std::uint64_t{1} << 63;
    constexpr std::uint64_t kLast = ~std::uint64_t{0};
    mpfr_t g, low, high, midpoint;
    mpfr_inits2(400, g, low, high, midpoint, static_cast<mpfr_ptr>(nullptr));
    // The results' binade, from the middle of the argument's.
    mpfr_t in;
    mpfr_init2(in, 64);
    oracle::SetExtended(in, ArgumentAt(c, e, 0xC000000000000000));
    c.f(g, in, MPFR_RNDN);
    const long ulp = mpfr_get_exp(g) - 1 - 63;
    mpfr_clear(in);
    ValueAt(c, e, ulp, kFirst, low);
    ValueAt(c, e, ulp, kLast, high);
    const bool rising = mpfr_less_p(low, high);
    if (!rising)
        mpfr_swap(low, high);
    // Each midpoint n + 1/2 between the two ends.
    mpfr_floor(midpoint, low);
    mpfr_add_d(midpoint, midpoint, 0.5, MPFR_RNDN);
    if (mpfr_less_p(midpoint, low))
        mpfr_add_ui(midpoint, midpoint, 1, MPFR_RNDN);
    for (; mpfr_less_p(midpoint, high); mpfr_add_ui(midpoint, midpoint, 1, MPFR_RNDN)) {
        // The last i with G(i) on the starting side of the midpoint.
        std::uint64_t before = kFirst, after = kLast;
        while (after - before > 1) {
            const std::uint64_t middle = before + (after - before) / 2;
            ValueAt(c, e, ulp, middle, g);
            (mpfr_less_p(g, midpoint) == rising ? before : after) = middle;
        }
        for (std::uint64_t i : {before, after}) {
            const Extended x = ArgumentAt(c, e, i);
            const double distance = MidpointDistance(c.f, x);
            if (distance < 0 && distance < std::log2(kKeptUlps))
                Row(c.name, c.f, x, distance);
        }
    }
    mpfr_clears(g, low, high, midpoint, static_cast<mpfr_ptr>(nullptr));
}

}  // namespace

int main()
{
    std::printf("// Written by tools/xmath_hard_cases_gen.cpp; do not edit.\n");
    std::printf("// function, argument, log2 of its value's distance from a midpoint in ulps,\n");
    std::printf("// the correctly rounded result\n");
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
                        Row(family.name, family.f, x, distance);
                }
            }
        }
    }
    for (const Crossing& crossing : kCrossings)
        for (int e = crossing.lowest; e <= crossing.highest; ++e)
            Cross(crossing, e);
    for (const Known& known : kKnown)
        Row(known.name, known.f, known.x, MidpointDistance(known.f, known.x));
    return 0;
}
