// Sin, Cos, Exp and Ln against MPFR: MPFR at 64 bits with the exponent range
// of the extended format and its denormals gives the correctly rounded
// result, which ours must match bit for bit; MPFR at 200 bits gives the
// error in ulps and how close the true value lies to a midpoint. The count
// of random arguments per range is XMATH_MPFR_COUNT (20000 by default).
#include <cstdint>  // before mpfr.h, for its functions on intmax_t

#include <mpfr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "extended.h"
#include "extended_fields.h"
#include "evaluation.h"
#include "evaluation.h"
#include "xmath.h"
#include "xmath_tables.h"
#include "xmath_tables_mpfr.h"

namespace {

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using OurFunction = Extended (*)(Extended);

struct Function {
    const char* name;
    OurFunction ours;
    MpfrFunction mpfr;
};

const Function kSin{"Sin", Sin, mpfr_sin};
const Function kCos{"Cos", Cos, mpfr_cos};
const Function kExp{"Exp", Exp, mpfr_exp};
const Function kLn{"Ln", Ln, mpfr_log};

constexpr int kLeastNormal = 1 - Extended::kBias;  // 2^-16382

long Count()
{
    const char* text = std::getenv("XMATH_MPFR_COUNT");
    long count = text != nullptr ? std::atol(text) : 0;
    return count > 0 ? count : 20000;
}

// The extended format's range for MPFR, whose significands lie in [1/2, 1):
// the largest finite value is below 2^16384 and the least denormal is
// 2^-16445, which mpfr_subnormalize keeps on the grid of 64-bit precision.
class ExtendedRange {
public:
    ExtendedRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax())
    {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
    }
    ~ExtendedRange()
    {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    ExtendedRange(const ExtendedRange&) = delete;
    ExtendedRange& operator=(const ExtendedRange&) = delete;

private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

void ToMpfr(mpfr_ptr r, Extended x)
{
    if (x.exponent == Extended::kExponentAll) {
        if (x.significand << 1 == 0)
            mpfr_set_inf(r, x.sign ? -1 : 1);
        else
            mpfr_set_nan(r);
        return;
    }
    int exponent = (x.exponent == 0 ? 1 : x.exponent) - Extended::kBias - 63;
    mpfr_set_uj_2exp(r, x.significand, exponent, MPFR_RNDN);  // exact
    if (x.sign)
        mpfr_neg(r, r, MPFR_RNDN);
}

// r holds a value of the format already.
Extended FromMpfr(mpfr_srcptr r)
{
    bool sign = mpfr_signbit(r) != 0;
    if (mpfr_nan_p(r))
        return Extended::Bits(sign, Extended::kExponentAll, 0xC000000000000000);
    if (mpfr_inf_p(r))
        return Extended::Bits(sign, Extended::kExponentAll, Extended::kIntegerBit);
    if (mpfr_zero_p(r))
        return Extended::Bits(sign, 0, 0);
    long exponent = mpfr_get_exp(r) - 1;  // the weight of the leading bit
    long scale = exponent < kLeastNormal ? kLeastNormal : exponent;
    mpfr_t magnitude;
    mpfr_init2(magnitude, 64);
    mpfr_abs(magnitude, r, MPFR_RNDN);
    mpfr_mul_2si(magnitude, magnitude, 63 - scale, MPFR_RNDN);
    std::uint64_t significand = mpfr_get_uj(magnitude, MPFR_RNDN);
    mpfr_clear(magnitude);
    auto biased = static_cast<std::uint16_t>(exponent < kLeastNormal ? 0 : exponent + Extended::kBias);
    return Extended::Bits(sign, biased, significand);
}

// The correctly rounded result.
Extended Correct(const Function& f, Extended x)
{
    mpfr_t in, out;
    mpfr_inits2(64, in, out, static_cast<mpfr_ptr>(nullptr));
    ToMpfr(in, x);
    int ternary = f.mpfr(out, in, MPFR_RNDN);
    ternary = mpfr_check_range(out, ternary, MPFR_RNDN);
    mpfr_subnormalize(out, ternary, MPFR_RNDN);
    // MPFR's NaN has no sign; the unit's answer to an invalid operand is
    // the real indefinite.
    Extended result = mpfr_nan_p(out) && !IsNaN(x)
                          ? Extended::Bits(true, Extended::kExponentAll, 0xC000000000000000)
                          : FromMpfr(out);
    mpfr_clears(in, out, static_cast<mpfr_ptr>(nullptr));
    return result;
}

struct Tally {
    long count = 0;
    long misrounded = 0;
    long slow = 0;  // of the function's calls, those the rounding test sent down the slow path
    double worst_ulps = 0;
    double closest_midpoint = 1;  // in ulps, of the true value
    Extended closest_argument;
};

// Checks one argument: the bits against MPFR's, and from the value at 200
// bits the error in ulps and the distance to the nearest midpoint.
void Check(const Function& f, Extended x, Tally& tally)
{
    const long before = XmathSlowPathCalls;
    Extended ours = f.ours(x);
    tally.slow += XmathSlowPathCalls - before;
    Extended want = Correct(f, x);
    ++tally.count;
    if (!SameBits(ours, want)) {
        ++tally.misrounded;
        ADD_FAILURE() << f.name << "(" << FieldsOf(x) << ") gives " << FieldsOf(ours) << ", not "
                      << FieldsOf(want);
    }
    if (want.exponent == 0 || want.exponent == Extended::kExponentAll)
        return;  // zero, denormal or beyond the range: the bits say it all
    mpfr_t in, exact, ulps;
    mpfr_init2(in, 64);
    mpfr_inits2(200, exact, ulps, static_cast<mpfr_ptr>(nullptr));
    ToMpfr(in, x);
    f.mpfr(exact, in, MPFR_RNDN);
    const long ulp_exponent = static_cast<long>(ours.exponent) - Extended::kBias - 63;
    Extended magnitude = ours;
    magnitude.sign = false;
    ToMpfr(ulps, magnitude);
    mpfr_abs(exact, exact, MPFR_RNDN);
    // Scaled to ulps first: the difference of two values in the lowest
    // binades would underflow the extended range.
    mpfr_mul_2si(ulps, ulps, -ulp_exponent, MPFR_RNDN);
    mpfr_mul_2si(exact, exact, -ulp_exponent, MPFR_RNDN);
    mpfr_sub(ulps, exact, ulps, MPFR_RNDN);
    mpfr_mul_2si(exact, exact, ulp_exponent, MPFR_RNDN);
    double error = std::fabs(mpfr_get_d(ulps, MPFR_RNDN));
    tally.worst_ulps = std::max(tally.worst_ulps, error);
    // The distance of exact / ulp from the nearest half, with the ulp of
    // the binade of the exact value.
    long exact_exponent = mpfr_get_exp(exact) - 1 - 63;
    mpfr_mul_2si(ulps, exact, -exact_exponent, MPFR_RNDN);
    mpfr_frac(ulps, ulps, MPFR_RNDN);
    mpfr_sub_d(ulps, ulps, 0.5, MPFR_RNDN);  // exact, and kept to its last bits in the double
    double midpoint = std::fabs(mpfr_get_d(ulps, MPFR_RNDN));
    if (midpoint < tally.closest_midpoint) {
        tally.closest_midpoint = midpoint;
        tally.closest_argument = x;
    }
    mpfr_clears(in, exact, ulps, static_cast<mpfr_ptr>(nullptr));
}

void Report(const Function& f, const char* range, const Tally& t)
{
    std::printf("%-4s %-34s %9ld checked, %ld misrounded, %ld slow, worst %.12f ulp, nearest midpoint %.3g ulp at %s\n",
                f.name, range, t.count, t.misrounded, t.slow, t.worst_ulps, t.closest_midpoint,
                FieldsOf(t.closest_argument).c_str());
}

std::mt19937_64& Random()
{
    static std::mt19937_64 random(20261222);
    return random;
}

// A value near a uniform draw from [low, high], with all 64 bits random.
Extended Uniform(double low, double high)
{
    std::uniform_real_distribution<double> draw(low, high);
    Extended x(draw(Random()));
    if (x.exponent != 0)
        x.significand ^= Random()() & 0x7FF;
    return x;
}

// A finite value of the whole format: random sign, exponent and significand.
Extended AnyFinite()
{
    std::uint64_t bits = Random()();
    auto exponent = static_cast<std::uint16_t>(Random()() % Extended::kExponentAll);
    std::uint64_t significand = exponent == 0 ? bits >> 1 : bits | Extended::kIntegerBit;
    return Extended::Bits((Random()() & 1) != 0, exponent, significand);
}

// A value whose binade is drawn uniformly from [2^least, 2^most).
Extended AnyBinade(int least, int most, bool sign)
{
    std::uniform_int_distribution<int> binade(least, most - 1);
    auto exponent = static_cast<std::uint16_t>(binade(Random()) + Extended::kBias);
    return Extended::Bits(sign, exponent, Random()() | Extended::kIntegerBit);
}

void Sweep(const Function& f, const char* range, long count, const std::function<Extended()>& draw)
{
    ExtendedRange extended_range;
    Tally tally;
    for (long i = 0; i < count && tally.misrounded < 10; ++i)
        Check(f, draw(), tally);
    Report(f, range, tally);
    EXPECT_EQ(tally.misrounded, 0);
    EXPECT_LE(tally.worst_ulps, 0.5 + 1e-9);
}

TEST(XmathMpfr, ExpOverTheRangesOfThePrograms)
{
    long n = Count();
    Sweep(kExp, "[-11400, 11400]", n, [] { return Uniform(-11400, 11400); });
    Sweep(kExp, "[20, 90]", n, [] { return Uniform(20, 90); });
    Sweep(kExp, "[600, 716]", n, [] { return Uniform(600, 716); });
    Sweep(kExp, "[-1, 1]", n, [] { return Uniform(-1, 1); });
    Sweep(kExp, "|x| in [2^-80, 2^-20]", n, [] { return AnyBinade(-80, -20, (Random()() & 1) != 0); });
}

TEST(XmathMpfr, SinAndCosOverTheRangesOfThePrograms)
{
    long n = Count();
    for (const Function* f : {&kSin, &kCos}) {
        Sweep(*f, "[-1e5, 1e5]", n, [] { return Uniform(-1e5, 1e5); });
        Sweep(*f, "[-10, 10]", n, [] { return Uniform(-10, 10); });
        Sweep(*f, "|x| in [2^-40, 2^64]", n, [] { return AnyBinade(-40, 64, (Random()() & 1) != 0); });
    }
    Sweep(kCos, "[6, 8]", n, [] { return Uniform(6, 8); });
}

TEST(XmathMpfr, LnOverTheRangesOfThePrograms)
{
    long n = Count();
    Sweep(kLn, "[1, 11]", n, [] { return Uniform(1, 11); });
    Sweep(kLn, "[0.5, 2]", n, [] { return Uniform(0.5, 2); });
    Sweep(kLn, "every positive finite value", n, [] {
        Extended x = AnyFinite();
        x.sign = false;
        return x;
    });
}

// Huge arguments make MPFR's own reduction slow: a tenth of the count.
TEST(XmathMpfr, EveryFunctionOverTheWholeFormat)
{
    long n = Count();
    Sweep(kExp, "the whole format", n, AnyFinite);
    Sweep(kLn, "the whole format", n, AnyFinite);
    Sweep(kSin, "the whole format", std::max(1L, n / 10), AnyFinite);
    Sweep(kCos, "the whole format", std::max(1L, n / 10), AnyFinite);
}

// log2 of |ours - exact|, of itself or relative to exact; -1000 for none.
// ours is used up.
double Log2Error(mpfr_ptr ours, mpfr_srcptr exact, bool relative)
{
    mpfr_sub(ours, ours, exact, MPFR_RNDN);
    if (relative)
        mpfr_div(ours, ours, exact, MPFR_RNDN);
    if (mpfr_zero_p(ours))
        return -1000;
    mpfr_abs(ours, ours, MPFR_RNDN);
    mpfr_log2(ours, ours, MPFR_RNDN);
    return mpfr_get_d(ours, MPFR_RNDN);
}

// head + tail, exactly as far as the 600 bits reach.
void SplitToMpfr(mpfr_ptr out, const Split& value)
{
    mpfr_t part;
    mpfr_init2(part, 64);
    mpfr_set_ui(out, 0, MPFR_RNDN);
    for (const Float128* w : {&value.head, &value.tail}) {
        if (IsZero(*w))
            continue;
        const std::uint64_t words[2] = {w->high, w->low};
        for (int i = 0; i < 2; ++i) {
            mpfr_set_uj_2exp(part, words[i], w->exponent - 63 - 64 * i, MPFR_RNDN);  // exact
            if (w->sign)
                mpfr_neg(part, part, MPFR_RNDN);
            mpfr_add(out, out, part, MPFR_RNDN);
        }
    }
    mpfr_clear(part);
}

// The error bound that the rounding test is given, against the values
// themselves: head + tail before the rounding, over each function's ranges.
TEST(XmathMpfr, FastValuesLieWithinTheirBound)
{
    struct Case {
        const Function& f;
        Split (*value)(Extended);
        const char* range;
        std::function<Extended()> draw;
    };
    auto positive = [](Extended x) {
        x.sign = false;
        return x == Extended::One() ? Extended(2.0) : x;
    };
    const Case cases[] = {
        {kExp, ExpValue, "[-11400, 11400]", [] { return Uniform(-11400, 11400); }},
        {kExp, ExpValue, "|x| in [2^-80, 2^14)", [] { return AnyBinade(-80, 14, (Random()() & 1) != 0); }},
        {kLn, LnValue, "every positive finite value", [&] { return positive(AnyFinite()); }},
        {kLn, LnValue, "[0.99, 1.01]", [&] { return positive(Uniform(0.99, 1.01)); }},
        {kSin, SinValue, "|x| in [2^-40, 2^64]", [] { return AnyBinade(-40, 64, (Random()() & 1) != 0); }},
        {kSin, SinValue, "the whole format", AnyFinite},
        {kCos, CosValue, "|x| in [2^-40, 2^64]", [] { return AnyBinade(-40, 64, (Random()() & 1) != 0); }},
        {kCos, CosValue, "the whole format", AnyFinite},
    };
    const long n = Count();
    mpfr_t in, exact, ours;
    mpfr_init2(in, 64);
    mpfr_inits2(600, exact, ours, static_cast<mpfr_ptr>(nullptr));
    for (const Case& c : cases) {
        double worst = -1000;  // log2 of the relative error
        for (long i = 0; i < n; ++i) {
            const Extended x = c.draw();
            ToMpfr(in, x);
            c.f.mpfr(exact, in, MPFR_RNDN);
            SplitToMpfr(ours, c.value(x));
            const double error = Log2Error(ours, exact, true);
            worst = std::max(worst, error);
            ASSERT_LT(error, -kFastErrorBound) << c.f.name << "(" << FieldsOf(x) << ")";
        }
        std::printf("%-4s %-34s worst fast value 2^%.1f of the true one, the bound 2^-%d\n", c.f.name, c.range,
                    worst, kFastErrorBound);
    }
    mpfr_clears(in, exact, ours, static_cast<mpfr_ptr>(nullptr));
}

// log2 of the relative error of the fast value of x, -1000 for none.
double FastError(const Function& f, Split (*value)(Extended), Extended x)
{
    mpfr_t in, exact, ours;
    mpfr_init2(in, 64);
    mpfr_inits2(600, exact, ours, static_cast<mpfr_ptr>(nullptr));
    ToMpfr(in, x);
    f.mpfr(exact, in, MPFR_RNDN);
    SplitToMpfr(ours, value(x));
    const double error = Log2Error(ours, exact, true);
    mpfr_clears(in, exact, ours, static_cast<mpfr_ptr>(nullptr));
    return error;
}

// The extended value nearest to a * k + b 2^-j, from MPFR's a at 400 bits.
Extended NearestTo(mpfr_srcptr a, long k, int j, int b_sign)
{
    mpfr_t v, t;
    mpfr_inits2(400, v, t, static_cast<mpfr_ptr>(nullptr));
    mpfr_mul_si(v, a, k, MPFR_RNDN);
    mpfr_set_si_2exp(t, b_sign, -j, MPFR_RNDN);
    mpfr_add(v, v, t, MPFR_RNDN);
    mpfr_t rounded;
    mpfr_init2(rounded, 64);
    mpfr_set(rounded, v, MPFR_RNDN);
    const Extended x = FromMpfr(rounded);
    mpfr_clears(v, t, rounded, static_cast<mpfr_ptr>(nullptr));
    return x;
}

// The fast values where their bound is tightest, each against the bound
// that the rounding test trusts: the reduced argument of sin and cos just
// off a multiple of pi/2 (x = k pi/2 +- 2^-j, over the short reduction's
// range and past it) and at the seams of the quadrants (x = (2k+1) pi/4,
// the ends of the series); exp at the seams of its table (x = (n + 1/2)
// ln 2/N, the ends of its series, with each n & (N - 1)); ln at the seams of
// its points ((j + 1/2)/128 2^k and sqrt 2 2^k) and of its second and
// third reductions, beside 1 and at the ends of its range.
TEST(XmathMpfr, FastValuesHoldTheirBoundWhereItIsTightest)
{
    struct Row {
        const Function* f;
        Split (*value)(Extended);
        const char* family;
        std::vector<Extended> xs;
    };
    mpfr_t half_pi, quarter_pi, half_step, point;
    mpfr_inits2(400, half_pi, quarter_pi, half_step, point, static_cast<mpfr_ptr>(nullptr));
    mpfr_const_pi(half_pi, MPFR_RNDN);
    mpfr_div_2ui(half_pi, half_pi, 1, MPFR_RNDN);
    mpfr_div_2ui(quarter_pi, half_pi, 1, MPFR_RNDN);
    mpfr_const_log2(half_step, MPFR_RNDN);
    mpfr_div_2ui(half_step, half_step, kExpStepBits + 1, MPFR_RNDN);
    std::vector<Extended> near_multiples, quadrant_seams, exp_seams, ln_seams;
    // k up to past 2^20 2/pi, where the short reduction ends.
    for (long k : {1L, 2L, 3L, 4L, 5L, 7L, 10L, 31L, 100L, 355L, 1000L, 12345L, 99999L, 314159L, 667544L,
                   667545L, 700001L, 1234567L, 9999991L}) {
        for (int j = 1; j <= 80; ++j)
            for (int sign : {-1, 1})
                near_multiples.push_back(NearestTo(half_pi, k, j, sign));
        for (int j = 40; j <= 80; j += 8)
            for (int sign : {-1, 1})
                quadrant_seams.push_back(NearestTo(quarter_pi, 2 * k + 1, j, sign));
    }
    // n and n + 1 meet at (n + 1/2) ln 2/N: n from -2^35 to 2^35, x over
    // the whole range of exp, with each of n's indices over its table.
    for (long n = -34359738368L; n <= 34359738368L; n += 17179883)
        for (int sign : {-1, 1})
            exp_seams.push_back(NearestTo(half_step, 2 * n + 1, 70, sign));
    // The points j/128 and (j + 1)/128 meet at (2j + 1)/256; the values
    // beside the seams are one ulp off.
    const auto beside = [](std::vector<Extended>& xs, Extended x) {
        for (int ulps = -1; ulps <= 1; ++ulps) {
            Extended y = x;
            y.significand += static_cast<std::uint64_t>(ulps);
            if ((y.significand & Extended::kIntegerBit) != 0)
                xs.push_back(y);
        }
    };
    for (int k : {-16000, -1000, -1, 0, 1, 2, 1000, 16000}) {
        for (int j = kLnFirstPoint - 1; j < kLnFirstPoint + kLnPointCount; ++j) {
            mpfr_set_si(point, 2 * j + 1, MPFR_RNDN);
            mpfr_mul_2si(point, point, k - 8, MPFR_RNDN);
            beside(ln_seams, NearestTo(point, 1, 16000, 1));
        }
        ln_seams.push_back(Extended::Bits(false, static_cast<std::uint16_t>(Extended::kBias + k), kSqrt2));
        ln_seams.push_back(Extended::Bits(false, static_cast<std::uint16_t>(Extended::kBias + k), kSqrt2 + 1));
    }
    for (int j = 1; j <= 63; ++j) {
        ln_seams.push_back(
            Extended::Bits(false, Extended::kBias, Extended::kIntegerBit + (std::uint64_t{1} << (63 - j))));
        ln_seams.push_back(Extended::Bits(false, Extended::kBias - 1, ~std::uint64_t{0} << (j - 1)));
    }
    // The second and third reductions' seams: y = (1 + (j2 + 1/2) 2^-14) /
    // inverse beside the points c = j/128, and y = (1 + (j3 + 1/2) 2^-21) /
    // ((1 - j2 2^-14) inverse) for a few j2, j3 over its whole reach.
    for (int k : {-1000, 0, 1, 16000}) {
        for (int j : {kLnFirstPoint, 100, 127, 129, 150, kLnFirstPoint + kLnPointCount - 1}) {
            const auto inverse = static_cast<long>(kLnInverse[j - kLnFirstPoint]);
            for (int j2 = -kLnSecondReach; j2 <= kLnSecondReach; j2 += j == 129 ? 1 : 13) {
                mpfr_set_si(point, 2 * j2 + 1, MPFR_RNDN);
                mpfr_div_2ui(point, point, kLnSecondBits + 1, MPFR_RNDN);
                mpfr_add_ui(point, point, 1, MPFR_RNDN);
                mpfr_mul_2si(point, point, 15 + k, MPFR_RNDN);
                mpfr_div_si(point, point, inverse, MPFR_RNDN);
                beside(ln_seams, NearestTo(point, 1, 16000, 1));
            }
            for (int j2 : {-60, -1, 0, 1, 45}) {
                for (int j3 = -kLnThirdReach; j3 <= kLnThirdReach; j3 += 17) {
                    mpfr_set_si(point, 2 * j3 + 1, MPFR_RNDN);
                    mpfr_div_2ui(point, point, kLnThirdBits + 1, MPFR_RNDN);
                    mpfr_add_ui(point, point, 1, MPFR_RNDN);
                    mpfr_mul_2si(point, point, 15 + kLnSecondBits + k, MPFR_RNDN);
                    mpfr_div_si(point, point, inverse, MPFR_RNDN);
                    mpfr_div_si(point, point, (1L << kLnSecondBits) - j2, MPFR_RNDN);
                    beside(ln_seams, NearestTo(point, 1, 16000, 1));
                }
            }
        }
    }
    ln_seams.push_back(Extended::Bits(false, 0x7FFE, ~std::uint64_t{0}));
    ln_seams.push_back(Extended::Bits(false, 0, 1));
    mpfr_clears(half_pi, quarter_pi, half_step, point, static_cast<mpfr_ptr>(nullptr));
    const Row rows[] = {
        {&kSin, SinValue, "k pi/2 +- 2^-j", near_multiples},
        {&kCos, CosValue, "k pi/2 +- 2^-j", near_multiples},
        {&kSin, SinValue, "(2k+1) pi/4", quadrant_seams},
        {&kCos, CosValue, "(2k+1) pi/4", quadrant_seams},
        {&kExp, ExpValue, "(n + 1/2) ln 2/N", exp_seams},
        {&kLn, LnValue, "the seams of the points", ln_seams},
    };
    for (const Row& row : rows) {
        double worst = -1000;
        Extended worst_argument;
        for (Extended x : row.xs) {
            if (x.significand == 0 || x == Extended::One())
                continue;
            const double error = FastError(*row.f, row.value, x);
            if (error > worst) {
                worst = error;
                worst_argument = x;
            }
            EXPECT_LT(error, -kFastErrorBound) << row.f->name << "(" << FieldsOf(x) << ")";
        }
        std::printf("%-4s %-26s %5zu arguments, worst fast value 2^%.1f of the true one at %s, the bound 2^-%d\n",
                    row.f->name, row.family, row.xs.size(), worst, FieldsOf(worst_argument).c_str(),
                    kFastErrorBound);
    }
}

// a on the fixed grid, cut toward minus infinity, and back, exactly.
Fixed FixedFromMpfr(mpfr_srcptr a)
{
    mpfr_t scaled;
    mpfr_init2(scaled, mpfr_get_prec(a) + 130);
    mpfr_mul_2ui(scaled, a, 124, MPFR_RNDN);  // exact
    const std::vector<std::uint64_t> words = LowWordsOfFloor(scaled, 2);
    mpfr_clear(scaled);
    return {words[0], words[1]};
}

void FixedToMpfr(mpfr_ptr out, const Fixed& a)
{
    const Fixed magnitude = IsNegative(a) ? -a : a;
    mpfr_set_uj_2exp(out, magnitude.high, 64 - 124, MPFR_RNDN);
    mpfr_t low;
    mpfr_init2(low, 64);
    mpfr_set_uj_2exp(low, magnitude.low, -124, MPFR_RNDN);
    mpfr_add(out, out, low, MPFR_RNDN);  // exact at the out's 600 bits
    mpfr_clear(low);
    if (IsNegative(a))
        mpfr_neg(out, out, MPFR_RNDN);
}

// Each series' polynomial, as Horner's rule sums it over its table, against
// the exact polynomial of the same length with exact coefficients, over its
// whole range up to both ends, and against the bound its file gives:
// exp.cpp, ln.cpp and sin_cos.cpp each bound the rule's own error (fixed.h)
// and that of its levels in a word. A shorter series, a coarser table, a
// coarser word or more levels in it each break one of these.
TEST(XmathMpfr, SeriesHoldTheirBoundsToTheEnds)
{
    struct Series {
        const char* name;
        Fixed (*sum)(const Fixed&);
        int count;                           // the terms of the polynomial
        void (*coefficient)(mpfr_ptr, int);  // of t^i
        double low, high;                    // the range of the argument
        double bound;                        // log2 of the absolute error allowed
    };
    const Series series[] = {
        {"exp", ExpSeries, 6,
         [](mpfr_ptr c, int i) {  // 1/i!
             mpfr_fac_ui(c, static_cast<unsigned long>(i), MPFR_RNDN);
             mpfr_ui_div(c, 1, c, MPFR_RNDN);
         },
         -1.653e-7, 1.653e-7, -122.1},  // r^2/2 within 2^-123, r^3 Q within 2^-123.4
        {"ln", LnSeries, 13,
         [](mpfr_ptr c, int i) {  // (-1)^(n+1)/n, n = i + 2
             mpfr_set_si(c, i % 2 == 0 ? -1 : 1, MPFR_RNDN);
             mpfr_div_ui(c, c, static_cast<unsigned long>(i + 2), MPFR_RNDN);
         },
         -0.00552, 0.00552, -114.9},  // 3 (2^-124 + 2^-125) + 11 2^-66 |r|^7
        {"ln short", LnShortSeries, 6,
         [](mpfr_ptr c, int i) {  // (-1)^(i+1)/i, and 0 for i = 0
             mpfr_set_si(c, i == 0 ? 0 : i % 2 == 0 ? -1 : 1, MPFR_RNDN);
             mpfr_div_ui(c, c, static_cast<unsigned long>(i == 0 ? 1 : i), MPFR_RNDN);
         },
         -2.436e-7, 2.436e-7, -122.1},  // r^2/2 within 2^-123, r^3 Q within 2^-123.3
        {"sin", SinSeries, 13,
         [](mpfr_ptr c, int i) {  // (-1)^(i+1)/(2i + 3)!
             mpfr_fac_ui(c, static_cast<unsigned long>(2 * i + 3), MPFR_RNDN);
             mpfr_si_div(c, i % 2 == 0 ? -1 : 1, c, MPFR_RNDN);
         },
         0, 0.617, -120},  // 3 (2^-124 + 2^-125) + 11 2^-119 z^8
        {"cos", CosSeries, 14,
         [](mpfr_ptr c, int i) {  // (-1)^(i+1)/(2i + 2)!
             mpfr_fac_ui(c, static_cast<unsigned long>(2 * i + 2), MPFR_RNDN);
             mpfr_si_div(c, i % 2 == 0 ? -1 : 1, c, MPFR_RNDN);
         },
         0, 0.617, -117},  // 3 (2^-124 + 2^-125) + 11 2^-115 z^8
    };
    mpfr_t t, exact, coefficient, ours;
    mpfr_inits2(600, t, exact, coefficient, ours, static_cast<mpfr_ptr>(nullptr));
    constexpr int kPoints = 400;
    for (const Series& s : series) {
        double worst = -1000;
        for (int k = 0; k <= kPoints; ++k) {
            // Denser toward the ends, where the bound is tightest.
            const double u = static_cast<double>(k) / kPoints;
            const double shaped = 0.5 - 0.5 * std::cos(u * 3.14159265358979);
            // Each point as a double gives, and with its low 64 bits random
            // and all ones, which the split of r into words needs.
            for (int variant = 0; variant < 3; ++variant) {
                mpfr_set_d(t, s.low + (s.high - s.low) * shaped, MPFR_RNDN);
                Fixed fixed = FixedFromMpfr(t);
                if (variant == 1)
                    fixed.low ^= 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(k + 1);
                else if (variant == 2)
                    fixed.low = ~std::uint64_t{0};
                FixedToMpfr(t, fixed);  // the argument exactly as the rule takes it
                mpfr_set_ui(exact, 0, MPFR_RNDN);
                for (int i = s.count - 1; i >= 0; --i) {
                    s.coefficient(coefficient, i);
                    mpfr_mul(exact, exact, t, MPFR_RNDN);
                    mpfr_add(exact, exact, coefficient, MPFR_RNDN);
                }
                FixedToMpfr(ours, s.sum(fixed));
                const double error = Log2Error(ours, exact, false);
                worst = std::max(worst, error);
                EXPECT_LT(error, s.bound) << s.name << " series at " << mpfr_get_d(t, MPFR_RNDN);
            }
        }
        std::printf("%-4s series over [%g, %g]: worst error 2^%.1f, the bound 2^%.1f\n", s.name, s.low, s.high,
                    worst, s.bound);
    }
    mpfr_clears(t, exact, coefficient, ours, static_cast<mpfr_ptr>(nullptr));
}

// Where the true value is nearly a short binary fraction, the midpoint is
// missed only by the next term of the series: exp x = 1 + x + x^2/2 near
// 0, cos x = 1 - x^2/2 near 0, ln(1 + u) = u - u^2/2 near 1.
TEST(XmathMpfr, ValuesNextToShortFractions)
{
    ExtendedRange extended_range;
    Tally exp_tally, cos_tally, sin_tally, ln_tally;
    for (int e = -100; e <= -20; ++e) {
        for (std::uint64_t k : {1ull, 3ull, 5ull, 7ull, 0xFFFFull, 0x8000000000000001ull}) {
            for (bool sign : {false, true}) {
                int zeros = std::countl_zero(k);
                Extended x = Extended::Bits(sign, static_cast<std::uint16_t>(e + Extended::kBias), k << zeros);
                Check(kExp, x, exp_tally);
                Check(kCos, x, cos_tally);
                Check(kSin, x, sin_tally);
            }
        }
    }
    // 1 + k 2^-63 and 1 - k 2^-64, among them the k = 2^a m (m odd, in
    // [2^a, 2^(a+1))) for which u - u^2/2 is a midpoint.
    for (std::uint64_t k = 1; k < 5000; ++k) {
        Check(kLn, Extended::Bits(false, Extended::kBias, Extended::kIntegerBit + k), ln_tally);
        Check(kLn, Extended::Bits(false, Extended::kBias - 1, 0 - 2 * k), ln_tally);
    }
    Report(kExp, "1 + x", exp_tally);
    Report(kCos, "1 - x^2/2", cos_tally);
    Report(kSin, "x - x^3/6", sin_tally);
    Report(kLn, "u - u^2/2", ln_tally);
    EXPECT_EQ(exp_tally.misrounded + cos_tally.misrounded + sin_tally.misrounded + ln_tally.misrounded, 0);
}

// Arguments close to multiples of pi/2, where the reduction cancels most
// bits: for each binade the 64-bit m with m 2^e 2/pi nearest to an
// integer, from the continued fraction of the fractional part of
// 2^e 2/pi, and the extended values nearest to k pi/2.
TEST(XmathMpfr, ArgumentsNearMultiplesOfHalfPi)
{
    ExtendedRange extended_range;
    Tally sin_tally, cos_tally;
    mpfr_t two_over_pi, scaled, gamma, rest, term;
    mpfr_inits2(16384 + 512, two_over_pi, scaled, static_cast<mpfr_ptr>(nullptr));
    mpfr_inits2(256, gamma, rest, term, static_cast<mpfr_ptr>(nullptr));
    mpfr_const_pi(two_over_pi, MPFR_RNDN);
    mpfr_ui_div(two_over_pi, 2, two_over_pi, MPFR_RNDN);
    long step = Count() >= 1000000 ? 1 : 61;
    int closest = 0;
    Extended closest_argument;
    for (long binade = -1; binade <= 16383; binade += step) {
        long e = binade - 63;  // x = m 2^e
        mpfr_mul_2si(scaled, two_over_pi, e, MPFR_RNDN);
        mpfr_frac(gamma, scaled, MPFR_RNDN);
        // Convergent denominators q of gamma, kept while below 2^64.
        std::uint64_t q_before = 0, q = 1, best = 1;
        mpfr_set(rest, gamma, MPFR_RNDN);
        for (int i = 0; i < 100 && !mpfr_zero_p(rest); ++i) {
            mpfr_ui_div(rest, 1, rest, MPFR_RNDN);  // 256 bits carry the first 100 terms
            mpfr_floor(term, rest);
            mpfr_sub(rest, rest, term, MPFR_RNDN);
            if (mpfr_cmp_ui(term, 1u << 30) > 0)
                break;
            unsigned long a = mpfr_get_ui(term, MPFR_RNDN);
            if (q > (UINT64_MAX - q_before) / a)
                break;
            std::uint64_t next = a * q + q_before;
            q_before = q;
            q = next;
            best = q;
        }
        std::uint64_t m = best >= (1ull << 63) ? best : best * (UINT64_MAX / best);
        if (m < (1ull << 63))
            continue;
        Extended x = Extended::Bits(false, static_cast<std::uint16_t>(binade + Extended::kBias), m);
        Check(kSin, x, sin_tally);
        Check(kCos, x, cos_tally);
        // How close x comes to k pi/2: the smaller of |sin x|, |cos x|.
        Extended s = Sin(x), c = Cos(x);
        int nearest = std::min(s.exponent, c.exponent) - Extended::kBias;
        if (nearest < closest) {
            closest = nearest;
            closest_argument = x;
        }
    }
    std::printf("Sin, Cos: nearest approach to a multiple of pi/2 is below 2^%d, at %s\n", closest + 1,
                FieldsOf(closest_argument).c_str());
    mpfr_clears(two_over_pi, scaled, gamma, rest, term, static_cast<mpfr_ptr>(nullptr));
    mpfr_t half_pi, multiple;
    mpfr_inits2(64, half_pi, multiple, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_prec(half_pi, 300);
    mpfr_const_pi(half_pi, MPFR_RNDN);
    mpfr_div_2ui(half_pi, half_pi, 1, MPFR_RNDN);
    for (unsigned long k = 1; k <= 100000; k += (k < 1000 ? 1 : 997)) {
        mpfr_mul_ui(multiple, half_pi, k, MPFR_RNDN);
        for (int ulps = -2; ulps <= 2; ++ulps) {
            Extended x = FromMpfr(multiple);
            x.significand += static_cast<std::uint64_t>(ulps);
            Check(kSin, x, sin_tally);
            Check(kCos, x, cos_tally);
        }
    }
    mpfr_clears(half_pi, multiple, static_cast<mpfr_ptr>(nullptr));
    Report(kSin, "near multiples of pi/2", sin_tally);
    Report(kCos, "near multiples of pi/2", cos_tally);
    EXPECT_EQ(sin_tally.misrounded + cos_tally.misrounded, 0);
}

// Arguments whose true values lie nearest to a midpoint among many
// scanned: each function over a range of the programs, the closest kept.
TEST(XmathMpfr, ArgumentsNearestToMidpoints)
{
    ExtendedRange extended_range;
    struct Scan {
        const Function* f;
        double low, high;
    };
    const Scan scans[] = {{&kExp, 0, 90}, {&kSin, 0, 1e5}, {&kCos, 6, 8}, {&kLn, 1, 11}};
    long scanned = 5 * Count();
    for (const Scan& s : scans) {
        struct Near {
            double distance;
            Extended x;
        };
        std::vector<Near> nearest;
        mpfr_t in, exact;
        mpfr_init2(in, 64);
        mpfr_init2(exact, 200);
        for (long i = 0; i < scanned; ++i) {
            Extended x = Uniform(s.low, s.high);
            ToMpfr(in, x);
            s.f->mpfr(exact, in, MPFR_RNDN);
            mpfr_abs(exact, exact, MPFR_RNDN);
            mpfr_mul_2si(exact, exact, 64 - mpfr_get_exp(exact), MPFR_RNDN);
            mpfr_frac(exact, exact, MPFR_RNDN);
            mpfr_sub_d(exact, exact, 0.5, MPFR_RNDN);
            nearest.push_back({std::fabs(mpfr_get_d(exact, MPFR_RNDN)), x});
        }
        mpfr_clears(in, exact, static_cast<mpfr_ptr>(nullptr));
        std::size_t kept = std::min<std::size_t>(nearest.size(), 100);
        std::partial_sort(nearest.begin(), nearest.begin() + static_cast<long>(kept), nearest.end(),
                          [](const Near& a, const Near& b) { return a.distance < b.distance; });
        Tally tally;
        for (std::size_t i = 0; i < kept; ++i)
            Check(*s.f, nearest[i].x, tally);
        Report(*s.f, "nearest to midpoints", tally);
        for (std::size_t i = 0; i < std::min<std::size_t>(kept, 3); ++i)
            std::printf("     %s(%s) = %s, %.3g ulp from a midpoint\n", s.f->name, FieldsOf(nearest[i].x).c_str(),
                        FieldsOf(Correct(*s.f, nearest[i].x)).c_str(), nearest[i].distance);
        EXPECT_EQ(tally.misrounded, 0);
    }
}

// A deeper search near midpoints: over 2N consecutive arguments x0 + i h
// (h one ulp of x0) the result in ulps of its binade is, to far below
// 2^-40 ulp, the cubic t(i) = A + B i + C i^2 + D i^3 of the Taylor series
// at x0. Its fractional part is stepped through by forward differences in
// 128-bit fixed point, a few nanoseconds an argument, and the arguments
// nearest to a midpoint are checked against MPFR. Segments per function:
// XMATH_MPFR_COUNT / 20000, of 2^25 arguments each.
struct Fraction {
    std::uint64_t high = 0, low = 0;  // modulo 1, in units of 2^-128
};

void AddTo(Fraction& a, const Fraction& b)
{
    std::uint64_t low = a.low + b.low;
    a.high += b.high + (low < a.low ? 1 : 0);
    a.low = low;
}

// The fractional part of v modulo 1, cut to 128 bits.
Fraction FractionOf(mpfr_srcptr v)
{
    mpfr_t f;
    mpfr_init2(f, mpfr_get_prec(v));
    mpfr_frac(f, v, MPFR_RNDN);
    if (mpfr_sgn(f) < 0)
        mpfr_add_ui(f, f, 1, MPFR_RNDN);
    mpfr_mul_2ui(f, f, 64, MPFR_RNDN);
    Fraction r;
    mpfr_t whole;
    mpfr_init2(whole, mpfr_get_prec(v));
    mpfr_floor(whole, f);
    r.high = mpfr_get_uj(whole, MPFR_RNDZ);
    mpfr_sub(f, f, whole, MPFR_RNDN);
    mpfr_mul_2ui(f, f, 64, MPFR_RNDN);
    r.low = mpfr_get_uj(f, MPFR_RNDZ);
    mpfr_clears(f, whole, static_cast<mpfr_ptr>(nullptr));
    return r;
}

// f and its first four derivatives at x.
void Derivatives(const Function& f, mpfr_srcptr x, mpfr_ptr* d)
{
    if (f.mpfr == mpfr_exp) {
        for (int k = 0; k < 5; ++k)
            mpfr_exp(d[k], x, MPFR_RNDN);
    } else if (f.mpfr == mpfr_log) {
        mpfr_log(d[0], x, MPFR_RNDN);
        mpfr_ui_div(d[1], 1, x, MPFR_RNDN);
        for (int k = 2; k < 5; ++k) {  // (-1)^(k-1) (k-1)! / x^k
            mpfr_mul(d[k], d[k - 1], d[1], MPFR_RNDN);
            mpfr_mul_si(d[k], d[k], -(k - 1), MPFR_RNDN);
        }
    } else {
        mpfr_sin(d[0], x, MPFR_RNDN);
        mpfr_cos(d[1], x, MPFR_RNDN);
        if (f.mpfr == mpfr_cos) {
            mpfr_swap(d[0], d[1]);
            mpfr_neg(d[1], d[1], MPFR_RNDN);
        }
        for (int k = 2; k < 5; ++k)
            mpfr_neg(d[k], d[k - 2], MPFR_RNDN);
    }
}

TEST(XmathMpfr, ArgumentsFoundNearMidpointsByTaylorSteps)
{
    ExtendedRange extended_range;
    struct Scan {
        const Function* f;
        double low, high;
    };
    const Scan scans[] = {{&kExp, 20, 90}, {&kExp, 600, 716}, {&kSin, 1, 1e5},
                          {&kCos, 6, 8},   {&kLn, 1, 11},     {&kExp, -1, 1}};
    const long segments = std::max(1L, Count() / 20000);
    const std::int64_t half = std::int64_t{1} << 24;
    for (const Scan& s : scans) {
        Tally tally;
        struct Near {
            std::uint64_t distance;  // from the midpoint, in 2^-64 ulp
            Extended x;
        };
        std::vector<Near> nearest;
        for (long segment = 0; segment < segments; ++segment) {
            Extended x0 = Uniform(s.low, s.high);
            if (x0.significand < Extended::kIntegerBit + 2 * static_cast<std::uint64_t>(half) ||
                x0.significand > ~std::uint64_t{0} - 2 * static_cast<std::uint64_t>(half))
                continue;  // the segment would leave the binade of x0
            Extended first = x0, last = x0;
            first.significand -= static_cast<std::uint64_t>(half);
            last.significand += static_cast<std::uint64_t>(half);
            Extended y_first = Correct(*s.f, first), y_last = Correct(*s.f, last);
            if (y_first.exponent != y_last.exponent || y_first.sign != y_last.sign || y_first.exponent == 0)
                continue;  // no one binade of the results
            const long ulp_y = static_cast<long>(y_first.exponent) - Extended::kBias - 63;
            const long h = static_cast<long>(x0.exponent) - Extended::kBias - 63;
            mpfr_t x, c[5], t, term, power, work;
            mpfr_init2(x, 64);
            mpfr_ptr d[5];
            for (int k = 0; k < 5; ++k) {
                mpfr_init2(c[k], 320);
                d[k] = c[k];
            }
            mpfr_inits2(320, t, term, power, work, static_cast<mpfr_ptr>(nullptr));
            ToMpfr(x, x0);
            Derivatives(*s.f, x, d);
            // c[k] = f^(k)(x0) h^k / k! in ulps of y, where a step adds h to
            // the magnitude of x0.
            for (int k = 0; k < 5; ++k) {
                mpfr_mul_2si(c[k], c[k], k * h - ulp_y, MPFR_RNDN);
                if (x0.sign && k % 2 == 1)
                    mpfr_neg(c[k], c[k], MPFR_RNDN);
                for (int j = 2; j <= k; ++j)
                    mpfr_div_ui(c[k], c[k], static_cast<unsigned long>(j), MPFR_RNDN);
            }
            // The fourth term over the segment, in ulps: must stay negligible.
            mpfr_abs(work, c[4], MPFR_RNDN);
            mpfr_mul_2si(work, work, 4 * 24, MPFR_RNDN);
            bool cubic_suffices = mpfr_cmp_d(work, 0x1p-40) < 0;
            if (cubic_suffices) {
                // Forward differences of the cubic at u = -half.
                const double u = -static_cast<double>(half);
                mpfr_t diff[4];
                for (mpfr_t& m : diff)
                    mpfr_init2(m, 320);
                const double t_coef[4] = {1, u, u * u, u * u * u};
                const double d1_coef[4] = {0, 1, 2 * u + 1, 3 * u * u + 3 * u + 1};
                const double d2_coef[4] = {0, 0, 2, 6 * u + 6};
                const double d3_coef[4] = {0, 0, 0, 6};
                const double* coefs[4] = {t_coef, d1_coef, d2_coef, d3_coef};
                for (int n = 0; n < 4; ++n) {
                    mpfr_set_ui(diff[n], 0, MPFR_RNDN);
                    for (int k = 0; k < 4; ++k) {
                        mpfr_mul_d(term, c[k], coefs[n][k], MPFR_RNDN);  // the coefficients are exact doubles
                        mpfr_add(diff[n], diff[n], term, MPFR_RNDN);
                    }
                }
                Fraction ft = FractionOf(diff[0]), f1 = FractionOf(diff[1]), f2 = FractionOf(diff[2]),
                         f3 = FractionOf(diff[3]);
                for (mpfr_t& m : diff)
                    mpfr_clear(m);
                const std::uint64_t kHalf = std::uint64_t{1} << 63;
                std::uint64_t best = ~std::uint64_t{0};
                std::int64_t best_i = 0;
                for (std::int64_t i = -half; i < half; ++i) {
                    std::uint64_t distance = ft.high > kHalf ? ft.high - kHalf : kHalf - ft.high;
                    if (distance < best) {
                        best = distance;
                        best_i = i;
                    }
                    AddTo(ft, f1);
                    AddTo(f1, f2);
                    AddTo(f2, f3);
                }
                Extended x_best = x0;
                x_best.significand += static_cast<std::uint64_t>(best_i);
                nearest.push_back({best, x_best});
            }
            mpfr_clears(x, t, term, power, work, static_cast<mpfr_ptr>(nullptr));
            for (mpfr_t& m : c)
                mpfr_clear(m);
        }
        std::sort(nearest.begin(), nearest.end(),
                  [](const Near& a, const Near& b) { return a.distance < b.distance; });
        for (const Near& n : nearest)
            Check(*s.f, n.x, tally);
        char range[64];
        std::snprintf(range, sizeof range, "Taylor steps over [%g, %g]", s.low, s.high);
        Report(*s.f, range, tally);
        for (std::size_t i = 0; i < std::min<std::size_t>(nearest.size(), 3); ++i)
            std::printf("     %s(%s) = %s, %.3g ulp from a midpoint\n", s.f->name,
                        FieldsOf(nearest[i].x).c_str(), FieldsOf(Correct(*s.f, nearest[i].x)).c_str(),
                        std::ldexp(static_cast<double>(nearest[i].distance), -64));
        EXPECT_EQ(tally.misrounded, 0);
    }
}

// The constant tables of console/math/xmath_tables.cpp are the bits MPFR
// gives.
TEST(XmathMpfr, TablesHoldTheBitsOfTheirConstants)
{
    struct Table {
        TableConstant which;
        const std::uint64_t* words;
        int count;
    };
    const Table tables[] = {{TableConstant::kTwoOverPi, kTwoOverPi, kTwoOverPiWords},
                            {TableConstant::kPiOverFour, kPiOverFour, kConstantWords},
                            {TableConstant::kLn2, kLn2, kConstantWords}};
    for (const Table& t : tables) {
        std::vector<std::uint64_t> want = ConstantWords(t.which, t.count);
        for (int i = 0; i < t.count; ++i)
            ASSERT_EQ(t.words[i], want[static_cast<std::size_t>(i)]) << "word " << i;
    }
    EXPECT_EQ(std::vector<std::uint64_t>(kLn2OverExpSteps, kLn2OverExpSteps + 3),
              CutWords(TableConstant::kLn2, 188 - kExpStepBits));
    EXPECT_EQ(std::vector<std::uint64_t>(kLn2Cut, kLn2Cut + 3), CutWords(TableConstant::kLn2, 188 - kLnSumShift));
    EXPECT_EQ(std::vector<std::uint64_t>(kHalfPiCut, kHalfPiCut + 3),
              CutWords(TableConstant::kPiOverFour, 188 + 1));
    EXPECT_EQ(kExpStepsOverLn2, ExpStepsOverLn2Word());
    for (int i = 0; i < kLnPointCount; ++i)
        ASSERT_EQ(kLnInverse[i], LnInverseOf(kLnFirstPoint + i)) << "point " << kLnFirstPoint + i;
    for (int i = 0; i < kSlowLnPointCount; ++i) {
        const std::vector<std::uint64_t> want = SlowLnOfInverseWords(kSlowLnFirstPoint + i);
        EXPECT_EQ(std::vector<std::uint64_t>(kSlowLnOfInverse[i], kSlowLnOfInverse[i] + kSlowLnWords), want)
            << "slow point " << kSlowLnFirstPoint + i;
    }
}

// The fast path's tables in fixed point, entry by entry.
TEST(XmathMpfr, FixedTablesHoldTheNearestValues)
{
    struct Table {
        const char* name;
        FixedTable which;
        const std::uint64_t (*entries)[2];
        int count;
    };
    const Table tables[] = {{"kExpPowers", FixedTable::kExpPowers, kExpPowers, kExpPowerCount},
                            {"kExpFinePowers", FixedTable::kExpFinePowers, kExpFinePowers, kExpPowerCount},
                            {"kExpFinestPowers", FixedTable::kExpFinestPowers, kExpFinestPowers, kExpPowerCount},
                            {"kExpSeries", FixedTable::kExpSeries, kExpSeries, kExpSeriesCount},
                            {"kSinSeries", FixedTable::kSinSeries, kSinSeries, kSinSeriesCount},
                            {"kCosSeries", FixedTable::kCosSeries, kCosSeries, kCosSeriesCount},
                            {"kLnSeries", FixedTable::kLnSeries, kLnSeries, kLnSeriesCount},
                            {"kLnOfInverse", FixedTable::kLnOfInverse, kLnOfInverse, kLnPointCount},
                            {"kLnOfSecond", FixedTable::kLnOfSecond, kLnOfSecond, 2 * kLnSecondReach + 1},
                            {"kLnOfThird", FixedTable::kLnOfThird, kLnOfThird, 2 * kLnThirdReach + 1},
                            {"kLnShortSeries", FixedTable::kLnShortSeries, kLnShortSeries, kLnShortSeriesCount}};
    for (const Table& t : tables) {
        const std::vector<FixedEntry> want = FixedTableEntries(t.which);
        ASSERT_EQ(want.size(), static_cast<std::size_t>(t.count)) << t.name;
        for (int i = 0; i < t.count; ++i) {
            const FixedEntry& w = want[static_cast<std::size_t>(i)];
            ASSERT_EQ(t.entries[i][0], w[0]) << t.name << " entry " << i;
            ASSERT_EQ(t.entries[i][1], w[1]) << t.name << " entry " << i;
        }
    }
}

// One step of an expression as the x87 unit computes it: the exact result
// rounded to 64 bits in the extended range.
void Step(mpfr_ptr r, int ternary)
{
    ternary = mpfr_check_range(r, ternary, MPFR_RNDN);
    mpfr_subnormalize(r, ternary, MPFR_RNDN);
}

// branchcalc at X = 25.88323, in its third branch: F = 2 X / (X - 9) stored
// to double, Y = (exp X + sin(F X)) / (X - 2) stored to double and written
// with 7 decimals.
TEST(XmathMpfr, BranchcalcAtAKnownArgument)
{
    ExtendedRange extended_range;
    const double X = 25.88323;
    Extended x(X);
    double F = ToDouble(Extended(2) * x / (x - Extended(9)));
    double Y = ToDouble((Exp(x) + Sin(Extended(F) * x)) / (x - Extended(2)));

    mpfr_t mx, mf, product, sine, power, sum, divisor, quotient;
    mpfr_inits2(64, mx, mf, product, sine, power, sum, divisor, quotient, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(mx, X, MPFR_RNDN);
    Step(mf, mpfr_mul_ui(mf, mx, 2, MPFR_RNDN));
    Step(divisor, mpfr_sub_ui(divisor, mx, 9, MPFR_RNDN));
    Step(mf, mpfr_div(mf, mf, divisor, MPFR_RNDN));
    double want_f = mpfr_get_d(mf, MPFR_RNDN);
    mpfr_set_d(mf, want_f, MPFR_RNDN);
    Step(product, mpfr_mul(product, mf, mx, MPFR_RNDN));
    Step(sine, mpfr_sin(sine, product, MPFR_RNDN));
    Step(power, mpfr_exp(power, mx, MPFR_RNDN));
    Step(sum, mpfr_add(sum, power, sine, MPFR_RNDN));
    Step(divisor, mpfr_sub_ui(divisor, mx, 2, MPFR_RNDN));
    Step(quotient, mpfr_div(quotient, sum, divisor, MPFR_RNDN));
    double want_y = mpfr_get_d(quotient, MPFR_RNDN);
    mpfr_clears(mx, mf, product, sine, power, sum, divisor, quotient, static_cast<mpfr_ptr>(nullptr));

    EXPECT_EQ(F, want_f);
    EXPECT_EQ(Y, want_y);
    char text[64];
    std::snprintf(text, sizeof text, "%.7f", Y);
    EXPECT_STREQ(text, "7292071222.9440250");
}

// The values tabulate computes: ln(1 + x) and exp(3 ln(1 + x)).
TEST(XmathMpfr, TheValuesOfTabulate)
{
    ExtendedRange extended_range;
    Tally ln_tally, exp_tally;
    for (int i = 0; i <= 20; ++i) {
        Extended sum = Extended(1) + Extended(0.5 * i);
        Check(kLn, sum, ln_tally);
        Check(kExp, Ln(sum) * Extended(3), exp_tally);
    }
    EXPECT_EQ(ln_tally.misrounded + exp_tally.misrounded, 0);
}

}  // namespace
