// The fast path's rounding test against the bound that the tests hold the
// fast values to: a value that lies within 2^-kFastErrorBound of a
// midpoint between two neighbours of the format, as a head alone or as a
// head and a tail, goes the slow way; one 64 times as far rounds fast.
#include <gtest/gtest.h>

#include <cstdint>

#include "extended.h"
#include "extended_fields.h"
#include "evaluation.h"

namespace {

// The midpoint between 2^exponent (1 + i 2^-63) and the next value of the
// format, moved by `units` of 2^(exponent - 127), that is about that many
// times 2^-127 of itself.
Float128 NearMidpoint(int exponent, std::uint64_t i, std::int64_t units)
{
    const std::uint64_t half = std::uint64_t{1} << 63;
    return Float128{false, exponent, Extended::kIntegerBit + i, half + static_cast<std::uint64_t>(units)};
}

bool TakesTheSlowPath(const Split& value)
{
    Extended result;
    return !RoundedIfSure(value, result);
}

TEST(ExtendedMathRounding, AValueWithinTheBoundOfAMidpointGoesSlow)
{
    // 2^-kFastErrorBound of the value, a little less, in units of 2^-127.
    const std::int64_t bound = (std::int64_t{1} << (127 - kFastErrorBound)) - 2;
    for (int exponent : {-16000, -60, -1, 0, 1, 13, 16000}) {
        for (std::uint64_t i : {std::uint64_t{0}, std::uint64_t{12345}, ~std::uint64_t{0} >> 1}) {
            for (std::int64_t units : {-bound, -bound / 3, std::int64_t{0}, bound / 5, bound}) {
                const Float128 head = NearMidpoint(exponent, i, units);
                EXPECT_TRUE(TakesTheSlowPath({head, Float128{}})) << exponent << " " << i << " " << units;
                // The same sum as a head on the midpoint's grid and a tail.
                const Float128 on_grid = NearMidpoint(exponent, i, 0);
                const Float128 tail = Scaled(Float128FromInt(units), exponent - 127);
                EXPECT_TRUE(TakesTheSlowPath({on_grid, tail})) << exponent << " " << i << " " << units;
            }
            EXPECT_FALSE(TakesTheSlowPath({NearMidpoint(exponent, i, 64 * bound), Float128{}}))
                << exponent << " " << i;
            EXPECT_FALSE(TakesTheSlowPath({NearMidpoint(exponent, i, -64 * bound), Float128{}}))
                << exponent << " " << i;
        }
    }
}

}  // namespace
