// Nanoseconds per call of the math functions on the arguments the programs
// give them, and on a huge one that takes the whole reduction by pi/2.
#include <benchmark/benchmark.h>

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

void Exp25(benchmark::State& state)
{
    Call(state, Exp, Extended(25.88323));
}
void Exp700(benchmark::State& state)
{
    Call(state, Exp, Extended(700.25));
}
void SinNear1e5(benchmark::State& state)
{
    Call(state, Sin, Extended(98765.4321));
}
void Sin1e300(benchmark::State& state)
{
    Call(state, Sin, Extended(1e300));
}
void SinLargest(benchmark::State& state)
{
    Call(state, Sin, Extended::Bits(false, 0x7FFE, ~0ull));
}
void Cos7(benchmark::State& state)
{
    Call(state, Cos, Extended(7));
}
void Ln5(benchmark::State& state)
{
    Call(state, Ln, Extended(5));
}

}  // namespace

BENCHMARK(Exp25);
BENCHMARK(Exp700);
BENCHMARK(SinNear1e5);
BENCHMARK(Sin1e300);
BENCHMARK(SinLargest);
BENCHMARK(Cos7);
BENCHMARK(Ln5);
