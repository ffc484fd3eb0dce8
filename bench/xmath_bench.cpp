// Nanoseconds per call of the math functions on the arguments the programs
// give them, on a huge one that takes the whole reduction by pi/2, and over
// a spread of arguments in each function's common range. The yardstick
// beside each, where MPFR is installed: MPFR's own function at 64 bits,
// correctly rounded as ours, on the same arguments, in the same run, so
// that ours / Mpfr is the figure to read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "extended.h"
#include "mpfr_oracle.h"
#include "xmath.h"

namespace {

using Function = Extended (*)(Extended);

void Call(benchmark::State& state, Function f, std::vector<Extended> xs)
{
    std::size_t i = 0;
    for (auto _ : state) {
        Extended y = f(xs[i]);
        benchmark::DoNotOptimize(y);
        i = i + 1 == xs.size() ? 0 : i + 1;
    }
}

#if LABS_HAVE_MPFR
using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

void CallMpfr(benchmark::State& state, MpfrFunction f, std::vector<Extended> xs)
{
    std::vector<__mpfr_struct> in(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        mpfr_init2(&in[i], 64);
        oracle::SetExtended(&in[i], xs[i]);
    }
    mpfr_t out;
    mpfr_init2(out, 64);
    std::size_t i = 0;
    for (auto _ : state) {
        int ternary = f(out, &in[i], MPFR_RNDN);
        benchmark::DoNotOptimize(ternary);
        benchmark::DoNotOptimize(out);
        i = i + 1 == xs.size() ? 0 : i + 1;
    }
    mpfr_clear(out);
    for (__mpfr_struct& m : in)
        mpfr_clear(&m);
}
#define LABS_MPFR(f) f
#else
using MpfrFunction = const void*;
#define LABS_MPFR(f) nullptr
#endif

// 256 arguments spread over [low, high], all 64 bits of each random.
std::vector<Extended> Spread(double low, double high)
{
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> draw(low, high);
    std::vector<Extended> xs;
    for (int i = 0; i < 256; ++i) {
        Extended x(draw(random));
        x.significand ^= random() & 0x7FF;
        xs.push_back(x);
    }
    return xs;
}

struct Argument {
    const char* name;
    Function ours;
    MpfrFunction mpfr;
    std::vector<Extended> xs;
};

const std::vector<Argument>& Arguments()
{
    static const std::vector<Argument> arguments = {
        {"Exp25", Exp, LABS_MPFR(mpfr_exp), {Extended(25.88323)}},
        {"Exp700", Exp, LABS_MPFR(mpfr_exp), {Extended(700.25)}},
        {"ExpSpread", Exp, LABS_MPFR(mpfr_exp), Spread(-30, 30)},
        {"SinNear1e5", Sin, LABS_MPFR(mpfr_sin), {Extended(98765.4321)}},
        {"Sin1e300", Sin, LABS_MPFR(mpfr_sin), {Extended(1e300)}},
        {"SinLargest", Sin, LABS_MPFR(mpfr_sin), {Extended::Bits(false, 0x7FFE, ~0ull)}},
        {"SinSpread", Sin, LABS_MPFR(mpfr_sin), Spread(-10, 10)},
        {"Cos7", Cos, LABS_MPFR(mpfr_cos), {Extended(7)}},
        {"CosSpread", Cos, LABS_MPFR(mpfr_cos), Spread(-10, 10)},
        {"Ln5", Ln, LABS_MPFR(mpfr_log), {Extended(5)}},
        {"LnSpread", Ln, LABS_MPFR(mpfr_log), Spread(0.01, 100)},
    };
    return arguments;
}

// Ours and MPFR's on the same arguments side by side.
const bool kRegistered = [] {
    for (const Argument& a : Arguments()) {
        benchmark::RegisterBenchmark(a.name, Call, a.ours, a.xs);
#if LABS_HAVE_MPFR
        benchmark::RegisterBenchmark((std::string("Mpfr") + a.name).c_str(), CallMpfr, a.mpfr, a.xs);
#endif
    }
    return true;
}();

}  // namespace
