// The front's core on a paste of 100 KB and on single keys in lines of
// growing length, beside the recoding of the same bytes from UTF-8 to code
// page 866, the least a front does with each byte, measured in the same run.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "cp866.h"
#include "front.h"

namespace {

constexpr std::size_t kPaste = 100 * 1024;

// Digits and letters at random, fresh for each run of the benchmark, so
// that no branch predictor has learnt them; every `lineLength`th a CR.
std::string Paste(std::size_t lineLength, unsigned seed)
{
    std::mt19937 random(seed);
    const std::string alphabet = "0123456789.abcdefxyz -+";
    std::string text;
    text.reserve(kPaste);
    while (text.size() < kPaste)
        text += (lineLength != 0 && text.size() % lineLength == lineLength - 1)
                    ? '\r'
                    : alphabet[random() % alphabet.size()];
    return text;
}

// The paste as the page hands it over, in one piece, or as the relay reads
// it, 4 KB at a time; lines of 80, or one line of 100 KB.
void PasteIntoFront(benchmark::State& state)
{
    const std::size_t chunk = static_cast<std::size_t>(state.range(0));
    const std::size_t lineLength = static_cast<std::size_t>(state.range(1));
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string paste = Paste(lineLength, seed++);
        Front front = MakeFront(80, false, true);
        state.ResumeTiming();
        for (std::size_t at = 0; at < paste.size(); at += chunk)
            TakeInput(front, std::string_view(paste).substr(at, chunk), 0);
        benchmark::DoNotOptimize(front.pieces);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPaste));
}
BENCHMARK(PasteIntoFront)->Args({kPaste, 0})->Args({4096, 0})->Args({kPaste, 80})->Args({4096, 80})->Unit(benchmark::kMillisecond);

// The yardstick: the same bytes recoded, nothing else.
void RecodeThePaste(benchmark::State& state)
{
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string paste = Paste(0, seed++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Utf8ToCp866(paste));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPaste));
}
BENCHMARK(RecodeThePaste)->Unit(benchmark::kMillisecond);

// One key typed at the end of a line of `length` characters, the line
// drawn again after it: a key read by itself, as a person types.
void KeyAtTheEndOfALine(benchmark::State& state)
{
    const std::size_t length = static_cast<std::size_t>(state.range(0));
    Front front = MakeFront(80, false, true);
    TakeInput(front, std::string(length, 'a'), 0);
    front.pieces.clear();
    const char keys[] = {'x', '\x7f'};  // typed and taken out again, so the line keeps its length
    std::size_t i = 0;
    for (auto _ : state) {
        TakeInput(front, std::string_view(&keys[i++ & 1], 1), 0);
        front.pieces.clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(KeyAtTheEndOfALine)->Arg(10)->Arg(1000)->Arg(100 * 1000);

// A cursor key in the middle of such a line, whose redraw moves the cursor
// only.
void LeftInTheMiddleOfALine(benchmark::State& state)
{
    const std::size_t length = static_cast<std::size_t>(state.range(0));
    Front front = MakeFront(80, false, true);
    TakeInput(front, std::string(length, 'a'), 0);
    for (std::size_t i = 0; i < length / 2; ++i)
        TakeInput(front, "\x1b[D", 0);
    front.pieces.clear();
    const char* keys[] = {"\x1b[D", "\x1b[C"};
    std::size_t i = 0;
    for (auto _ : state) {
        TakeInput(front, keys[i++ & 1], 0);
        front.pieces.clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LeftInTheMiddleOfALine)->Arg(10)->Arg(1000)->Arg(100 * 1000);

}  // namespace

BENCHMARK_MAIN();
