#include "random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint32_t> Draws(std::uint64_t seed, std::uint32_t range, int count)
{
    RandomizeWith(seed);
    std::vector<std::uint32_t> draws;
    for (int k = 0; k < count; ++k)
        draws.push_back(Random(range));
    return draws;
}

TEST(Random, StaysBelowItsRange)
{
    for (std::uint32_t range : {1u, 2u, 3u, 7u, 1000u, 65536u, 0x80000001u, 0xFFFFFFFFu}) {
        for (std::uint32_t v : Draws(range, range, 2000))
            ASSERT_LT(v, range) << range;
    }
}

TEST(Random, TheSameSeedGivesTheSameDrawsAndAnotherOneOthers)
{
    EXPECT_EQ(Draws(1, 1000, 100), Draws(1, 1000, 100));
    EXPECT_NE(Draws(1, 1000, 100), Draws(2, 1000, 100));
}

// Each of the 1000 values is expected 1000 times; the bounds lie six
// standard deviations out.
TEST(Random, DrawsEveryValueFromZeroTo999AboutEquallyOften)
{
    std::array<int, 1000> seen{};
    for (std::uint32_t v : Draws(12345, 1000, 1'000'000))
        ++seen[v];
    for (std::size_t value = 0; value < seen.size(); ++value) {
        EXPECT_GT(seen[value], 810) << value;
        EXPECT_LT(seen[value], 1190) << value;
    }
}

// Over three quarters of 2^32 the high half of bits * range would give
// every multiple of 3 twice as often as the other values, were the low
// halves below 2^32 mod range not turned away.
TEST(Random, TurnsAwayTheDrawsThatWouldFavourSomeValues)
{
    constexpr std::uint32_t kRange = 3u << 30;
    std::array<int, 3> byRemainder{};
    for (std::uint32_t v : Draws(99, kRange, 30'000))
        ++byRemainder[v % 3];
    for (int count : byRemainder) {
        EXPECT_GT(count, 9'500);
        EXPECT_LT(count, 10'500);
    }
}

}  // namespace
