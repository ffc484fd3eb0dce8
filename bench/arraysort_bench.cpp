// The parity sort beside the bubble passes it replaces. Each iteration sorts
// a fresh copy of one random array; the copy is not timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "parity_sort.h"
#include "reference_passes.h"

namespace {

std::vector<std::int32_t> Random(std::size_t n, std::int32_t low, std::int32_t high)
{
    std::mt19937 generator(12345);
    std::uniform_int_distribution<std::int32_t> draw(low, high);
    std::vector<std::int32_t> a(n);
    for (auto& v : a)
        v = draw(generator);
    return a;
}

template <void (*Sort)(std::span<std::int32_t>)>
void Run(benchmark::State& state, std::int32_t low, std::int32_t high)
{
    const std::vector<std::int32_t> fill = Random(static_cast<std::size_t>(state.range(0)), low, high);
    std::vector<std::int32_t> a;
    for (auto _ : state) {
        state.PauseTiming();
        a = fill;
        state.ResumeTiming();
        Sort(a);
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The program's values: the counting sort.
void SortParityClassesFrom0To999(benchmark::State& state)
{
    Run<SortParityClasses>(state, 0, 999);
}

// Any int32 values: the heap sort over each class.
void SortParityClassesAnyInt32(benchmark::State& state)
{
    Run<SortParityClasses>(state, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max());
}

void BubblePasses(benchmark::State& state)
{
    Run<ReferencePasses>(state, 0, 999);
}

}  // namespace

BENCHMARK(SortParityClassesFrom0To999)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(SortParityClassesAnyInt32)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BubblePasses)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
