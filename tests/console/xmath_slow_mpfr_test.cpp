// The slow path of the math functions and the hard cases against MPFR:
// - every argument of the table of hard cases (xmath_hard_cases.inc, its
//   method in tools/xmath_hard_cases_gen.cpp) gives MPFR's correctly rounded
//   result, the one the table holds, through the function and through its
//   slow path, and each one
//   nearer to a midpoint than the fast path's rounding test can tell goes
//   the slow way;
// - each evaluation of the slow path, at each of its precisions, errs by
//   no more than its stated bound, on random arguments and on the hard ones;
// - the slow path rounds random arguments as MPFR does.
#include <cstdint>  // before mpfr.h, for its functions on intmax_t

#include <mpfr.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "extended.h"
#include "extended_fields.h"
#include "evaluation.h"
#include "longfloat.h"
#include "mpfr_oracle.h"
#include "xmath.h"
#include "evaluation.h"
#include "xmath_hard_cases.h"

namespace {

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

struct Function {
    const char* name;
    Extended (*ours)(Extended);
    LongFloat (*at)(Extended, int);
    MpfrFunction mpfr;
};

const Function kFunctions[] = {
    {"Sin", Sin, SinAt, mpfr_sin},
    {"Cos", Cos, CosAt, mpfr_cos},
    {"Exp", Exp, ExpAt, mpfr_exp},
    {"Ln", Ln, LnAt, mpfr_log},
};

const Function& Named(const std::string& name)
{
    for (const Function& f : kFunctions)
        if (name == f.name)
            return f;
    return kFunctions[0];
}

Extended Correct(const Function& f, Extended x)
{
    mpfr_t in, out;
    mpfr_inits2(64, in, out, static_cast<mpfr_ptr>(nullptr));
    oracle::SetExtended(in, x);
    const int ternary = f.mpfr(out, in, MPFR_RNDN);
    const Extended result = oracle::InFormat(out, ternary);
    mpfr_clears(in, out, static_cast<mpfr_ptr>(nullptr));
    return result;
}

// The fast value lies within 2^-kFastErrorBound of the true one, at most
// 2^(64 - kFastErrorBound) ulp, and the rounding test allows for at least
// twice that (2^-kFastErrorBits of the value, 2^(63 - kFastErrorBits)
// ulp): a value nearer than 2^(63 - kFastErrorBound) ulp to a midpoint
// must go slow.
static_assert(kFastErrorBits <= kFastErrorBound - 2,
              "the rounding test allows for less than four times the error that the tests verify");
constexpr double kSurelySlow = 63 - kFastErrorBound;

TEST(XmathHardCases, RoundAsMpfrRoundsThemAndTakeTheSlowPath)
{
    struct Tally {
        int count = 0;
        int slow = 0;
        double closest = 0;
    };
    std::map<std::string, Tally> tallies;
    for (const HardCase& c : kHardCases) {
        const Function& f = Named(c.function);
        const Extended x = ArgumentOf(c);
        const Extended want = Correct(f, x);
        EXPECT_EQ(FieldsOf(ResultOf(c)), FieldsOf(want))
            << f.name << " of " << FieldsOf(x) << ", the table's result";
        const long before = XmathSlowPathCalls;
        EXPECT_EQ(FieldsOf(f.ours(x)), FieldsOf(want)) << f.name << " of " << FieldsOf(x);
        const bool slow = XmathSlowPathCalls != before;
        EXPECT_EQ(FieldsOf(Climbed(x, f.at)), FieldsOf(want)) << f.name << " of " << FieldsOf(x) << ", slow path";
        if (c.distance < kSurelySlow) {
            EXPECT_TRUE(slow) << f.name << " of " << FieldsOf(x) << " lies 2^" << c.distance
                              << " ulp from a midpoint, yet rounded fast";
        }
        Tally& t = tallies[f.name];
        ++t.count;
        t.slow += slow ? 1 : 0;
        t.closest = std::min(t.closest, c.distance);
    }
    for (const auto& [name, t] : tallies)
        std::printf("%-4s %3d hard cases, %3d of them slow, the nearest 2^%.1f ulp from a midpoint\n",
                    name.c_str(), t.count, t.slow, t.closest);
}

// a into m, exactly.
void ToMpfr(mpfr_ptr m, const LongFloat& a)
{
    mpz_t z;
    mpz_init(z);
    mpz_import(z, static_cast<std::size_t>(a.words), 1, sizeof a.m[0], 0, 0, a.m);
    mpfr_set_z_2exp(m, z, a.exponent - 64L * a.words + 1, MPFR_RNDN);
    mpz_clear(z);
    if (a.sign)
        mpfr_neg(m, m, MPFR_RNDN);
}

// log2 of the relative error of f's evaluation at `words` words.
double RelativeError(const Function& f, Extended x, int words)
{
    const mpfr_prec_t bits = 64 * words + 200;
    mpfr_t in, exact, ours;
    mpfr_init2(in, 64);
    mpfr_inits2(bits, exact, ours, static_cast<mpfr_ptr>(nullptr));
    oracle::SetExtended(in, x);
    f.mpfr(exact, in, MPFR_RNDN);
    ToMpfr(ours, f.at(x, words));
    mpfr_sub(ours, ours, exact, MPFR_RNDN);
    mpfr_div(ours, ours, exact, MPFR_RNDN);
    mpfr_abs(ours, ours, MPFR_RNDN);
    const double error = mpfr_zero_p(ours) ? -100000.0 : mpfr_get_exp(ours);  // rounded up to a power of 2
    mpfr_clears(in, exact, ours, static_cast<mpfr_ptr>(nullptr));
    return error;
}

// Arguments of every size each function takes, finite and away from the
// special ones.
std::vector<Extended> RandomArguments(const Function& f, int count)
{
    std::mt19937_64 random(20261223);
    const std::string name = f.name;
    const bool exp = name == "Exp", ln = name == "Ln";
    std::uniform_int_distribution<int> exponent(exp ? 0x3FB0 : 1, exp ? 0x400C : 0x7FFE);
    std::vector<Extended> arguments;
    while (static_cast<int>(arguments.size()) < count) {
        const bool sign = !ln && (random() & 1) != 0;
        const Extended x = Extended::Bits(sign, static_cast<std::uint16_t>(exponent(random)),
                                          random() | Extended::kIntegerBit);
        if (ln && x.exponent == Extended::kBias && x.significand == Extended::kIntegerBit)
            continue;
        arguments.push_back(x);
    }
    return arguments;
}

TEST(XmathSlowPath, EvaluationsErrWithinTheirBoundAtEachPrecision)
{
    for (const Function& f : kFunctions) {
        std::vector<Extended> arguments = RandomArguments(f, 100);
        for (const HardCase& c : kHardCases)
            if (Named(c.function).at == f.at)
                arguments.push_back(ArgumentOf(c));
        for (int words : {4, 8, 16}) {
            double worst = -100000;
            for (Extended x : arguments) {
                const double error = RelativeError(f, x, words);
                worst = std::max(worst, error);
                EXPECT_LE(error, kSlowErrorMargin - 64 * words)
                    << f.name << " of " << FieldsOf(x) << " at " << words << " words";
            }
            std::printf("%-4s at %4d bits: %zu arguments, the worst relative error 2^%.0f (the bound 2^%d)\n",
                        f.name, 64 * words, arguments.size(), worst, kSlowErrorMargin - 64 * words);
        }
    }
}

TEST(XmathSlowPath, RoundsRandomArgumentsAsMpfr)
{
    for (const Function& f : kFunctions) {
        int misrounded = 0;
        for (Extended x : RandomArguments(f, 2000)) {
            const Extended want = Correct(f, x);
            const Extended got = Climbed(x, f.at);
            if (!SameBits(got, want) && ++misrounded <= 10)
                ADD_FAILURE() << f.name << " of " << FieldsOf(x) << ": slow " << FieldsOf(got) << ", not "
                              << FieldsOf(want);
        }
    }
}

}  // namespace
