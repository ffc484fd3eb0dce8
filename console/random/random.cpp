#include "random.h"

#include <chrono>

namespace {

// A permuted congruential generator: a 64-bit linear congruential state,
// each 32-bit output a rotation of its high bits by its top five.
constexpr std::uint64_t kMultiplier = 6364136223846793005u;
constexpr std::uint64_t kIncrement = 1442695040888963407u;

std::uint64_t state = 0;

std::uint32_t NextBits()
{
    const std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    const auto mixed = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<unsigned>(old >> 59);
    return mixed >> rotation | mixed << ((32 - rotation) & 31);
}

}  // namespace

void Randomize()
{
    RandomizeWith(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void RandomizeWith(std::uint64_t seed)
{
    state = 0;
    NextBits();
    state += seed;
    NextBits();
}

// The high half of bits * range is uniform once the low halves below
// 2^32 mod range are turned away: each value then has the same number of
// 32-bit draws behind it. That bound is below range, so the division that
// finds it is made only for the rare low half below range.
std::uint32_t Random(std::uint32_t range)
{
    std::uint64_t product = std::uint64_t{NextBits()} * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = std::uint64_t{NextBits()} * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}
