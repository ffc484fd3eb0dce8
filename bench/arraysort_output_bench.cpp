// arraysort's printing loop per value (WriteInteger, a blank by WriteChar,
// FlushOutput, CheckIO) into a sink that takes the 128-byte pieces and
// keeps nothing, beside the least a program can do for the same bytes: copy
// them, made beforehand, into a 128-byte buffer handed to the same sink.
// The two take turns, and the ratio is of their times in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogue.h"
#include "random.h"
#include "stdfiles.h"

namespace {

constexpr std::size_t kValues = 100'000;
constexpr std::size_t kPiece = 128;

std::size_t sunk = 0;

int Sink(const char*, std::size_t size)
{
    sunk += size;
    return 0;
}

int NoInput(char*, std::size_t, std::size_t& got)
{
    got = 0;
    return 0;
}

bool NotADevice()
{
    return false;
}

std::vector<std::int32_t> Values()
{
    RandomizeWith(2024);
    std::vector<std::int32_t> values(kValues);
    for (std::int32_t& v : values)
        v = static_cast<std::int32_t>(Random(1000));
    return values;
}

double PrintingSeconds(const std::vector<std::int32_t>& values)
{
    ResetStandardFiles({NoInput, Sink, NotADevice});
    const auto started = std::chrono::steady_clock::now();
    for (std::int32_t v : values) {
        WriteInteger(v);
        WriteChar(' ');
        FlushOutput();
        CheckIO();
    }
    WritePending();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

double CopyingSeconds(const std::string& text)
{
    char buffer[kPiece];
    const auto started = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < text.size(); at += kPiece) {
        const std::size_t size = std::min(kPiece, text.size() - at);
        std::memcpy(buffer, text.data() + at, size);
        benchmark::DoNotOptimize(buffer);
        Sink(buffer, size);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void PrintingAgainstCopying(benchmark::State& state)
{
    const std::vector<std::int32_t> values = Values();
    std::string text;
    for (std::int32_t v : values)
        text += std::to_string(v) + ' ';
    double printing = 0;
    double copying = 0;
    for (auto _ : state) {
        printing += PrintingSeconds(values);
        copying += CopyingSeconds(text);
    }
    const double perValue = 1e9 / static_cast<double>(state.iterations() * kValues);
    state.counters["printing_ns"] = printing * perValue;
    state.counters["copying_ns"] = copying * perValue;
    state.counters["ratio"] = printing / copying;
    ResetStandardFiles({NoInput, Sink, NotADevice});
}

}  // namespace

BENCHMARK(PrintingAgainstCopying)->Unit(benchmark::kMillisecond);
