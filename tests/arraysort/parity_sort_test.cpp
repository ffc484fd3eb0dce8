/*
 * Checks SortParityClasses against reference passes that sort the elements at even and at odd
 * indexes apart, one class descending and the other ascending. Hand-worked arrays pin down the
 * reference as well as the sort; the random and extreme arrays then take the reference's answer as
 * the expected one. Both helpers work on copies, so the two results start from the same input.
 */
#include "parity_sort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "reference_passes.h"

namespace {

using Values = std::vector<std::int32_t>;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Both bounds can be drawn. The fixed seed gives the same array on each run, so a failure can be
// repeated.
Values Random(std::size_t n, std::int32_t low, std::int32_t high, std::uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<std::int32_t> draw(low, high);
    Values a(n);
    for (auto& v : a)
        v = draw(generator);
    return a;
}

Values Reference(Values a)
{
    ReferencePasses(a);
    return a;
}

Values Fast(Values a)
{
    SortParityClasses(a);
    return a;
}

TEST(ReferencePasses, FollowTheWorkedExamples)
{
    // The descending pass takes indexes 0, 2, 4 and 6, where 5, 47, 999, 256 become 999, 256, 47,
    // 5. The ascending pass turns 812, 300, 0 at the odd indexes into 0, 300, 812.
    Values seven = {5, 812, 47, 300, 999, 0, 256};
    DescendingPass(seven);
    EXPECT_EQ(seven, (Values{999, 812, 256, 300, 47, 0, 5}));
    AscendingPass(seven);
    EXPECT_EQ(seven, (Values{999, 0, 256, 300, 47, 812, 5}));

    // The descending class is the one holding the last element, so with an even length it is the
    // odd indexes. The others, 10, 30, 50, already ascend, and the second pass changes nothing.
    Values six = {10, 20, 30, 40, 50, 60};
    DescendingPass(six);
    EXPECT_EQ(six, (Values{10, 60, 30, 40, 50, 20}));
    AscendingPass(six);
    EXPECT_EQ(six, (Values{10, 60, 30, 40, 50, 20}));
}

TEST(SortParityClasses, GivesTheWorkedExamples)
{
    EXPECT_EQ(Fast({5, 812, 47, 300, 999, 0, 256}), (Values{999, 0, 256, 300, 47, 812, 5}));
    EXPECT_EQ(Fast({10, 20, 30, 40, 50, 60}), (Values{10, 60, 30, 40, 50, 20}));
}

TEST(SortParityClasses, LeavesShortArraysAlone)
{
    EXPECT_EQ(Fast({}), Values{});
    EXPECT_EQ(Fast({7}), Values{7});
    // Each of two values is alone in its class, so neither order moves.
    EXPECT_EQ(Fast({9, 3}), (Values{9, 3}));
    EXPECT_EQ(Fast({3, 9}), (Values{3, 9}));
    // Three values: only the outer two are exchanged.
    EXPECT_EQ(Fast({1, 500, 2}), (Values{2, 500, 1}));
}

TEST(SortParityClasses, MatchesThePassesForEveryShortLength)
{
    for (std::size_t n = 1; n <= 64; ++n) {
        for (std::uint32_t seed = 0; seed < 8; ++seed) {
            // With seed below 8, no two rounds share a generator seed: length 3, seed 2 gives 302.
            Values a = Random(n, 0, 999, static_cast<std::uint32_t>(n * 100 + seed));
            ASSERT_EQ(Fast(a), Reference(a)) << "n = " << n << ", seed " << seed;
        }
    }
}

struct RandomCase {
    const char* name;
    std::size_t n;
    std::int32_t low;
    std::int32_t high;
};

// Values outside 0..999 take the other sort; few distinct values test that
// equal ones are counted, not lost or duplicated.
const RandomCase kRandomCases[] = {
    {"the program's values, odd length", 2001, 0, 999},
    {"the program's values, even length", 4096, 0, 999},
    {"three values only", 1001, 0, 2},
    {"all equal", 999, 500, 500},
    {"small values around zero", 1000, -5, 5},
    {"one past the counted range", 1002, 990, 1000},
    {"any int32, odd length", 3001, kMin, kMax},
    {"any int32, even length", 3000, kMin, kMax},
};

TEST(SortParityClasses, MatchesThePassesOnLargerArrays)
{
    std::uint32_t seed = 1;
    for (const RandomCase& c : kRandomCases) {
        Values a = Random(c.n, c.low, c.high, seed++);
        EXPECT_EQ(Fast(a), Reference(a)) << c.name;
    }
}

// One value outside 0..999 somewhere in a class that is otherwise in range:
// the class must not be left half counted.
TEST(SortParityClasses, MatchesThePassesWithOneValueOutOfRange)
{
    const std::int32_t strays[] = {kMin, -1, 1000, kMax};
    for (std::size_t n : {9u, 10u, 257u}) {
        // The first two and last two places put the stray in both classes, at either end.
        for (std::size_t at : {std::size_t{0}, std::size_t{1}, n / 2, n - 2, n - 1}) {
            for (std::int32_t stray : strays) {
                Values a = Random(n, 0, 999, static_cast<std::uint32_t>(n + at));
                a[at] = stray;
                ASSERT_EQ(Fast(a), Reference(a)) << "n = " << n << ", " << stray << " at " << at;
            }
        }
    }
}

TEST(SortParityClasses, HandlesTheExtremesOfInt32)
{
    Values a = {kMax, kMin, 0, kMax, kMin, -1, kMin, kMax, 999, 1000, -1000};
    EXPECT_EQ(Fast(a), Reference(a));
    // Dropping the last of eleven values makes the length even, so the two classes trade
    // directions.
    a.pop_back();
    EXPECT_EQ(Fast(a), Reference(a));
}

}  // namespace
