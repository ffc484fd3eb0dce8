// The software extended type per call: the four operations, a comparison,
// the conversion from a double and the store back into one, on operands of
// ordinary size (doubles between 10^-3 and 10^3, both signs) that the loop
// cycles through so that no call sees the same pair twice in a row.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "extended.h"

namespace {

constexpr std::size_t kCount = 1024;  // a power of two, for the index mask

const std::vector<double>& Doubles()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 generator(12345);
        std::uniform_real_distribution<double> exponent(-3, 3);
        std::vector<double> v(kCount);
        for (std::size_t i = 0; i < kCount; ++i)
            v[i] = ((i & 1) != 0 ? -1 : 1) * std::pow(10.0, exponent(generator));
        return v;
    }();
    return values;
}

const std::vector<Extended>& Extendeds()
{
    static const std::vector<Extended> values = [] {
        std::vector<Extended> v;
        for (double d : Doubles())
            v.push_back(Extended(d) / Extended(std::int32_t{3}));  // 64 significant bits
        return v;
    }();
    return values;
}

template <typename Operation>
void Binary(benchmark::State& state, Operation operation)
{
    const std::vector<Extended>& v = Extendeds();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(v[i], v[(i + 1) & (kCount - 1)]));
        i = (i + 1) & (kCount - 1);
    }
}

void Add(benchmark::State& state)
{
    Binary(state, [](Extended a, Extended b) { return a + b; });
}
void Subtract(benchmark::State& state)
{
    Binary(state, [](Extended a, Extended b) { return a - b; });
}
void Multiply(benchmark::State& state)
{
    Binary(state, [](Extended a, Extended b) { return a * b; });
}
void Divide(benchmark::State& state)
{
    Binary(state, [](Extended a, Extended b) { return a / b; });
}
void Less(benchmark::State& state)
{
    Binary(state, [](Extended a, Extended b) { return a < b; });
}

void FromDouble(benchmark::State& state)
{
    const std::vector<double>& v = Doubles();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Extended(v[i]));
        i = (i + 1) & (kCount - 1);
    }
}

void StoreDouble(benchmark::State& state)
{
    const std::vector<Extended>& v = Extendeds();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToDouble(v[i]));
        i = (i + 1) & (kCount - 1);
    }
}

BENCHMARK(Add);
BENCHMARK(Subtract);
BENCHMARK(Multiply);
BENCHMARK(Divide);
BENCHMARK(Less);
BENCHMARK(FromDouble);
BENCHMARK(StoreDouble);

}  // namespace
