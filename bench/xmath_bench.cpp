// Nanoseconds per call of the math functions, beside two yardsticks in the
// same run: glibc's x87 functions on long double (expl, logl, sinl, cosl:
// fast, but not correctly rounded) and MPFR's at 64 bits (correctly
// rounded, as ours), where they are there. The table at the end gives
// ours / x87 and ours / MPFR for every set of arguments.
//
// - Fresh: 16384 arguments per set, every significand bit random, over
//   each function's ranges, so that no cache or branch predictor learns
//   them.
// - Warm: the 256 arguments of the first benchmark, over the same ranges,
//   and single arguments, which the predictor does learn.
//
// With --slow, the slow path over the same sets instead: one evaluation at
// 256 bits with its rounding test (what a call decided there takes), the
// whole climb through 256, 512 and 1024 bits, and the worst argument of
// each set, each timed alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "extended.h"
#include "mpfr_oracle.h"
#include "evaluation.h"
#include "xmath.h"

namespace {

using Function = Extended (*)(Extended);
using LongFunction = long double (*)(long double);
using Evaluation = LongFloat (*)(Extended, int);

// Where long double is the x87's own 80-bit format (x86), its ten bytes are
// an extended value's; elsewhere there is no such yardstick.
constexpr bool kHaveX87 = std::numeric_limits<long double>::digits == 64;

long double ToLongDouble(Extended a)
{
    unsigned char bytes[sizeof(long double)] = {};
    const auto sign_exponent = static_cast<std::uint16_t>((a.sign ? 0x8000 : 0) | a.exponent);
    std::memcpy(bytes, &a.significand, 8);
    std::memcpy(bytes + 8, &sign_exponent, 2);
    long double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

long double Expl(long double x)
{
    return std::exp(x);
}
long double Logl(long double x)
{
    return std::log(x);
}
long double Sinl(long double x)
{
    return std::sin(x);
}
long double Cosl(long double x)
{
    return std::cos(x);
}

#if LABS_HAVE_MPFR
using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
#define LABS_MPFR(f) f
#else
using MpfrFunction = const void*;
#define LABS_MPFR(f) nullptr
#endif

struct Kind {
    const char* name;
    Function ours;
    LongFunction x87;
    MpfrFunction mpfr;
    Evaluation at;
};

const Kind kExp{"Exp", Exp, Expl, LABS_MPFR(mpfr_exp), ExpAt};
const Kind kLn{"Ln", Ln, Logl, LABS_MPFR(mpfr_log), LnAt};
const Kind kSin{"Sin", Sin, Sinl, LABS_MPFR(mpfr_sin), SinAt};
const Kind kCos{"Cos", Cos, Cosl, LABS_MPFR(mpfr_cos), CosAt};

constexpr int kFreshCount = 16384;
constexpr int kWarmCount = 256;

// Near a uniform draw from [low, high], all 64 bits of the significand
// random: the double's 53 and 11 more.
std::vector<Extended> Uniform(double low, double high, int count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> draw(low, high);
    std::vector<Extended> xs;
    while (static_cast<int>(xs.size()) < count) {
        Extended x(draw(random));
        x.significand ^= random() & 0x7FF;
        if (x.exponent != 0)
            xs.push_back(x);
    }
    return xs;
}

// Binades drawn uniformly from [2^least, 2^most), both signs unless
// `positive`, every significand bit random.
std::vector<Extended> Binades(int least, int most, bool positive, int count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> binade(least, most - 1);
    std::vector<Extended> xs;
    while (static_cast<int>(xs.size()) < count) {
        const auto exponent = static_cast<std::uint16_t>(binade(random) + Extended::kBias);
        const bool sign = !positive && (random() & 1) != 0;
        const Extended x = Extended::Bits(sign, exponent, random() | Extended::kIntegerBit);
        if (x != Extended::One())
            xs.push_back(x);
    }
    return xs;
}

struct Set {
    std::string name;
    const Kind* kind;
    std::vector<Extended> xs;
    bool fresh;
};

const std::vector<Set>& Sets()
{
    constexpr std::uint64_t kSeed = 20261222;  // the first benchmark's
    static const std::vector<Set> sets = {
        {"Exp [-30, 30]", &kExp, Uniform(-30, 30, kFreshCount, kSeed + 1), true},
        {"Exp [-11400, 11400]", &kExp, Uniform(-11400, 11400, kFreshCount, kSeed + 2), true},
        {"Ln [0.01, 100]", &kLn, Uniform(0.01, 100, kFreshCount, kSeed + 3), true},
        {"Ln 2^-16000 .. 2^16000", &kLn, Binades(-16000, 16000, true, kFreshCount, kSeed + 4), true},
        {"Sin [-10, 10]", &kSin, Uniform(-10, 10, kFreshCount, kSeed + 5), true},
        {"Sin [-1e5, 1e5]", &kSin, Uniform(-1e5, 1e5, kFreshCount, kSeed + 6), true},
        {"Cos [-10, 10]", &kCos, Uniform(-10, 10, kFreshCount, kSeed + 7), true},
        {"Cos [-1e5, 1e5]", &kCos, Uniform(-1e5, 1e5, kFreshCount, kSeed + 8), true},
        {"Exp [-30, 30], warm", &kExp, Uniform(-30, 30, kWarmCount, kSeed), false},
        {"Ln [0.01, 100], warm", &kLn, Uniform(0.01, 100, kWarmCount, kSeed), false},
        {"Sin [-10, 10], warm", &kSin, Uniform(-10, 10, kWarmCount, kSeed), false},
        {"Cos [-10, 10], warm", &kCos, Uniform(-10, 10, kWarmCount, kSeed), false},
        {"Exp 25.88323", &kExp, {Extended(25.88323)}, false},
        {"Exp 700.25", &kExp, {Extended(700.25)}, false},
        {"Exp -11400", &kExp, {Extended(-11400.0)}, false},
        {"Ln 5", &kLn, {Extended(5.0)}, false},
        {"Sin 98765.4321", &kSin, {Extended(98765.4321)}, false},
        {"Sin 1e300", &kSin, {Extended(1e300)}, false},
        {"Sin of the largest value", &kSin, {Extended::Bits(false, 0x7FFE, ~0ull)}, false},
        {"Cos 7", &kCos, {Extended(7.0)}, false},
    };
    return sets;
}

template <typename Call>
void Cycle(benchmark::State& state, const std::vector<Extended>& xs, Call call)
{
    std::size_t i = 0;
    for (auto _ : state) {
        call(xs[i]);
        i = i + 1 == xs.size() ? 0 : i + 1;
    }
}

void Ours(benchmark::State& state, const Set* set)
{
    Cycle(state, set->xs, [&](Extended x) { benchmark::DoNotOptimize(set->kind->ours(x)); });
}

void X87(benchmark::State& state, const Set* set)
{
    std::vector<long double> xs;
    for (Extended x : set->xs)
        xs.push_back(ToLongDouble(x));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(set->kind->x87(xs[i]));
        i = i + 1 == xs.size() ? 0 : i + 1;
    }
}

#if LABS_HAVE_MPFR
void Mpfr(benchmark::State& state, const Set* set)
{
    std::vector<__mpfr_struct> in(set->xs.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        mpfr_init2(&in[i], 64);
        oracle::SetExtended(&in[i], set->xs[i]);
    }
    mpfr_t out;
    mpfr_init2(out, 64);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(set->kind->mpfr(out, &in[i], MPFR_RNDN));
        benchmark::DoNotOptimize(out);
        i = i + 1 == in.size() ? 0 : i + 1;
    }
    mpfr_clear(out);
    for (__mpfr_struct& m : in)
        mpfr_clear(&m);
}
#endif

// The slow path's call decided at 256 bits: one evaluation and its test.
Extended At256(const Kind& kind, Extended x)
{
    Extended result;
    benchmark::DoNotOptimize(SurelyRounded(kind.at(x, 4), 256 - kSlowErrorMargin, result));
    return result;
}

// The whole climb: 256, 512 and 1024 bits, the last one rounded.
Extended Climb(const Kind& kind, Extended x)
{
    benchmark::DoNotOptimize(At256(kind, x));
    Extended result;
    benchmark::DoNotOptimize(SurelyRounded(kind.at(x, 8), 512 - kSlowErrorMargin, result));
    const LongFloat y = kind.at(x, 16);
    benchmark::DoNotOptimize(SurelyRounded(y, 1024 - kSlowErrorMargin, result));
    return Rounded(y);
}

void Slow256(benchmark::State& state, const Set* set)
{
    Cycle(state, set->xs, [&](Extended x) { benchmark::DoNotOptimize(At256(*set->kind, x)); });
}

void SlowClimb(benchmark::State& state, const Set* set)
{
    Cycle(state, set->xs, [&](Extended x) { benchmark::DoNotOptimize(Climb(*set->kind, x)); });
}

// The longest that one argument of the set takes, each timed alone (the
// least of three tries), in microseconds; at most 512 arguments a set.
double Worst(const Set& set, Extended (*call)(const Kind&, Extended), Extended& argument)
{
    double worst = 0;
    const std::size_t step = std::max<std::size_t>(1, set.xs.size() / 512);
    for (std::size_t i = 0; i < set.xs.size(); i += step) {
        double best = 1e30;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(call(*set.kind, set.xs[i]));
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            best = std::min(best, took.count());
        }
        if (best > worst) {
            worst = best;
            argument = set.xs[i];
        }
    }
    return worst;
}

// The console's report, and each run's time per call kept by its name.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;  // in the runs' own unit
};

double TimeOf(const Collector& c, const std::string& name)
{
    auto found = c.times.find(name);
    return found == c.times.end() ? 0 : found->second;
}

std::string Ratio(double a, double b)
{
    char text[32];
    if (a <= 0 || b <= 0)
        return "-";
    std::snprintf(text, sizeof text, "%.2f", a / b);
    return text;
}

void FastTable(const Collector& c)
{
    std::printf("\n%-28s %10s %10s %10s %9s %9s\n", "set (ns per call)", "ours", "x87", "MPFR", "ours/x87",
                "ours/MPFR");
    for (const Set& set : Sets()) {
        const double ours = TimeOf(c, "Ours/" + set.name);
        const double x87 = TimeOf(c, "X87/" + set.name);
        const double mpfr = TimeOf(c, "Mpfr/" + set.name);
        if (ours == 0)
            continue;  // left out by the filter
        std::printf("%-28s %10.1f %10.1f %10.1f %9s %9s\n", set.name.c_str(), ours, x87, mpfr,
                    Ratio(ours, x87).c_str(), Ratio(ours, mpfr).c_str());
    }
}

void SlowTable(const Collector& c)
{
    std::printf("\n%-28s %12s %12s %12s %12s\n", "slow path (us per call)", "256 bits", "climb", "worst 256",
                "worst climb");
    for (const Set& set : Sets()) {
        if (TimeOf(c, "Slow256/" + set.name) == 0)
            continue;  // left out by the filter
        Extended at256, atClimb;
        const double worst256 = Worst(set, At256, at256);
        const double worstClimb = Worst(set, Climb, atClimb);
        std::printf("%-28s %12.2f %12.2f %12.2f %12.2f\n", set.name.c_str(),
                    TimeOf(c, "Slow256/" + set.name) / 1000, TimeOf(c, "SlowClimb/" + set.name) / 1000,
                    worst256, worstClimb);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bool slow = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--slow") == 0)
            slow = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    for (const Set& set : Sets()) {
        if (slow) {
            benchmark::RegisterBenchmark(("Slow256/" + set.name).c_str(), Slow256, &set)->Unit(benchmark::kNanosecond);
            benchmark::RegisterBenchmark(("SlowClimb/" + set.name).c_str(), SlowClimb, &set)->Unit(benchmark::kNanosecond);
            continue;
        }
        benchmark::RegisterBenchmark(("Ours/" + set.name).c_str(), Ours, &set)->Unit(benchmark::kNanosecond);
        if (kHaveX87)
            benchmark::RegisterBenchmark(("X87/" + set.name).c_str(), X87, &set)->Unit(benchmark::kNanosecond);
#if LABS_HAVE_MPFR
        benchmark::RegisterBenchmark(("Mpfr/" + set.name).c_str(), Mpfr, &set)->Unit(benchmark::kNanosecond);
#endif
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    if (slow)
        SlowTable(collector);
    else
        FastTable(collector);
    benchmark::Shutdown();
    return 0;
}
