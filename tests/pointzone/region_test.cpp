#include "region.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

struct Point {
    double X;
    double Y;
    bool inside;
};

void ExpectVerdicts(const Point* points, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const Point& p = points[i];
        EXPECT_EQ(InRegion(p.X, p.Y), p.inside) << "X = " << p.X << ", Y = " << p.Y;
    }
}

TEST(InRegion, VerdictTable)
{
    constexpr Point kPoints[] = {
        {0, 0, true},    {1, 1, true},   {1.5, 0.75, true}, {1, 1.5, false}, {1, -0.5, false}, {1.75, 0, false},
        {2, 0, false},   {0, 2, false},  {0, 3, true},      {0, -1, false},  {-1, 2, true},    {-1, 1.5, false},
        {-1, 100, true}, {-2, -1, true}, {-2, -2, false},   {-3, -3, true},  {-3, -4, false},
    };
    ExpectVerdicts(kPoints, std::size(kPoints));
}

// For X = 1.6 the parabola is 0.43999999999999971578... in extended
// precision, 0.43999999999999950262... when squared and subtracted in
// double, and 0.43999999999999972467... when the extended value is rounded
// to double; for X = -1.55 the extended value is 0.59749999999999986238...
// and its double 0.59749999999999980904..., below it.
TEST(InRegion, ParabolaInExtendedPrecision)
{
    constexpr Point kPoints[] = {
        // Above the double parabola, below the extended one.
        {1.6, 0.43999999999999967, true},
        {-1.6, 0.43999999999999967, false},
        // The extended parabola rounded to double: above it for X = 1.6,
        // below it for X = -1.55.
        {1.6, 0.4399999999999997, false},
        {-1.6, 0.4399999999999997, true},
        {-1.55, 0.5974999999999998, false},
    };
    ExpectVerdicts(kPoints, std::size(kPoints));
}

TEST(InRegion, LargestDoubles)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr Point kPoints[] = {
        {kMax, 0, false}, {-kMax, kMax, true}, {-kMax, -kMax, true}, {kMax, kMax, false}, {0, kMax, true},
    };
    ExpectVerdicts(kPoints, std::size(kPoints));
}

}  // namespace
