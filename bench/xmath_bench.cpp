// Nanoseconds per call of the math functions on the arguments the programs
// give them, and on a huge one that takes the whole reduction by pi/2. The
// yardstick beside each, where MPFR is installed: MPFR's own function at 64
// bits, correctly rounded as ours, on the same argument.
#include <cstdint>  // before mpfr.h, for its functions on intmax_t

#include <benchmark/benchmark.h>
#if LABS_HAVE_MPFR
#include <mpfr.h>
#endif

#include <string>

#include "extended.h"
#include "xmath.h"

namespace {

using Function = Extended (*)(Extended);

void Call(benchmark::State& state, Function f, Extended x)
{
    for (auto _ : state) {
        Extended y = f(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(x);
    }
}

#if LABS_HAVE_MPFR
using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

void CallMpfr(benchmark::State& state, MpfrFunction f, Extended x)
{
    mpfr_t in, out;
    mpfr_inits2(64, in, out, static_cast<mpfr_ptr>(nullptr));
    const int biased = x.exponent == 0 ? 1 : x.exponent;
    mpfr_set_uj_2exp(in, x.significand, biased - Extended::kBias - 63, MPFR_RNDN);
    if (x.sign)
        mpfr_neg(in, in, MPFR_RNDN);
    for (auto _ : state) {
        int ternary = f(out, in, MPFR_RNDN);
        benchmark::DoNotOptimize(ternary);
        benchmark::DoNotOptimize(out);
    }
    mpfr_clears(in, out, static_cast<mpfr_ptr>(nullptr));
}
#define LABS_MPFR(f) f
#else
using MpfrFunction = const void*;
#define LABS_MPFR(f) nullptr
#endif

struct Argument {
    const char* name;
    Function ours;
    MpfrFunction mpfr;
    Extended x;
};

const Argument kArguments[] = {
    {"Exp25", Exp, LABS_MPFR(mpfr_exp), Extended(25.88323)},
    {"Exp700", Exp, LABS_MPFR(mpfr_exp), Extended(700.25)},
    {"SinNear1e5", Sin, LABS_MPFR(mpfr_sin), Extended(98765.4321)},
    {"Sin1e300", Sin, LABS_MPFR(mpfr_sin), Extended(1e300)},
    {"SinLargest", Sin, LABS_MPFR(mpfr_sin), Extended::Bits(false, 0x7FFE, ~0ull)},
    {"Cos7", Cos, LABS_MPFR(mpfr_cos), Extended(7)},
    {"Ln5", Ln, LABS_MPFR(mpfr_log), Extended(5)},
};

// Ours and MPFR's on one argument side by side.
const bool kRegistered = [] {
    for (const Argument& a : kArguments) {
        benchmark::RegisterBenchmark(a.name, Call, a.ours, a.x);
#if LABS_HAVE_MPFR
        benchmark::RegisterBenchmark((std::string("Mpfr") + a.name).c_str(), CallMpfr, a.mpfr, a.x);
#endif
    }
    return true;
}();

}  // namespace
