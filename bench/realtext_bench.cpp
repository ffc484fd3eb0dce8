// The number forms on the software extended type: RealText over a range
// of magnitudes (each scaling step is one division by an exact power of
// ten), ConvertReal on a few tokens, and the two power functions for small
// and large k.
#include <benchmark/benchmark.h>

#include <string>

#include "numtext.h"
#include "power10.h"
#include "tokens.h"

namespace {

const char* const kValues[] = {"0.5", "123.456", "1e10", "1e30", "1e300", "1e4000"};

void RealTextOf(benchmark::State& state)
{
    const char* token = kValues[state.range(0)];
    const Extended value = ConvertReal(token).value;
    state.SetLabel(token);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RealText(value, 5, 7));
    }
}
BENCHMARK(RealTextOf)->DenseRange(0, 5);

const char* const kTokens[] = {"12.5", "-2.5e-1", "3.14159265358979323846", "-346198e34", "1e4000", "7e-4950"};

void ConvertRealOf(benchmark::State& state)
{
    const std::string token = kTokens[state.range(0)];
    state.SetLabel(token);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertReal(token));
    }
}
BENCHMARK(ConvertRealOf)->DenseRange(0, 5);

void Times(benchmark::State& state)
{
    const Extended m = Extended(1.2345678901234567);
    const int k = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(TimesPower10(m, k));
    }
}
BENCHMARK(Times)->Arg(1)->Arg(17)->Arg(27)->Arg(28)->Arg(300)->Arg(4932);

void DividedBy(benchmark::State& state)
{
    const Extended m = Extended(1.2345678901234567);
    const int k = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DividedByPower10(m, k));
    }
}
BENCHMARK(DividedBy)->Arg(1)->Arg(17)->Arg(27)->Arg(28)->Arg(300)->Arg(4000)->Arg(4950);

}  // namespace

BENCHMARK_MAIN();
