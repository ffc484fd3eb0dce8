// The integers of many words: the product of two words, the sticky shift
// in its two forms, and the long division a word at a time, each held to
// what it must give.
#include "multiword.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Words = std::vector<std::uint64_t>;

constexpr std::uint64_t kAll = ~std::uint64_t{0};
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

TEST(Multiword, ProductOfTwoWords)
{
    const struct {
        std::uint64_t a, b, high, low;
    } rows[] = {
        {0, kAll, 0, 0},
        {1, kAll, 0, kAll},
        {kAll, kAll, kAll - 1, 1},
        {kTop, 2, 1, 0},
        {0x100000000, 0x100000000, 1, 0},
        {0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFE00000001},
    };
    for (const auto& row : rows) {
        const multiword::Product p = multiword::Multiply64(row.a, row.b);
        EXPECT_EQ(p.high, row.high) << row.a << " * " << row.b;
        EXPECT_EQ(p.low, row.low) << row.a << " * " << row.b;
    }
}

// The two-word shift is written out apart from the one of n words: both
// must give the same bits for every distance, the sticky bit included.
TEST(Multiword, TwoWordStickyShiftAgreesWithTheShiftOfNWords)
{
    const Words patterns[] = {{0, 1}, {1, 0}, {kTop, 0}, {kAll, kAll}, {0x8000000000000001, 0x10}, {0, kTop}};
    for (const Words& pattern : patterns) {
        for (long d = -1; d <= 130; ++d) {
            std::uint64_t high = pattern[0], low = pattern[1];
            multiword::ShiftRightJam(high, low, d);
            Words m = pattern;
            multiword::ShiftRightJam(m.data(), 2, d);
            EXPECT_EQ(high, m[0]) << "shift by " << d;
            EXPECT_EQ(low, m[1]) << "shift by " << d;
        }
    }
}

// u = q v + r with r < v, by the schoolbook product and sum.
void ExpectQuotientAndRemainder(const Words& u, const Words& v)
{
    const int nu = static_cast<int>(u.size());
    const int nv = static_cast<int>(v.size());
    Words remainder = u;
    Words q(u.size() - v.size());
    multiword::Divide(remainder.data(), nu, v.data(), nv, q.data());
    Words product(q.size() + v.size());
    multiword::Multiply(q.data(), static_cast<int>(q.size()), v.data(), nv, product.data());
    ASSERT_EQ(product.size(), u.size());
    EXPECT_FALSE(multiword::AddTo(product.data(), remainder.data(), nu));
    EXPECT_EQ(product, u);
    Words wideV(u.size() - v.size(), 0);
    wideV.insert(wideV.end(), v.begin(), v.end());
    EXPECT_LT(multiword::Compare(remainder.data(), wideV.data(), nu), 0);
}

TEST(Multiword, LongDivisionGivesQuotientAndRemainder)
{
    std::mt19937_64 random(17);
    for (int round = 0; round < 2000; ++round) {
        const int nv = 1 + static_cast<int>(random() % 5);
        const int nq = 1 + static_cast<int>(random() % 4);
        Words v(static_cast<std::size_t>(nv));
        for (auto& word : v)
            word = random();
        v[0] |= kTop;
        // A leading zero word keeps the dividend's top below the divisor.
        Words u(static_cast<std::size_t>(nv + nq), 0);
        for (std::size_t i = 1; i < u.size(); ++i)
            u[i] = round % 3 == 0 ? kAll : random();
        ExpectQuotientAndRemainder(u, v);
    }
}

// A quotient word that the two top words of the divisor still estimate one
// too large: the divisor is added back.
TEST(Multiword, LongDivisionMendsAnEstimateOneTooLarge)
{
    const Words u = {0, kTop, 0, 0};
    const Words v = {kTop, 0, 1};
    Words remainder = u;
    std::uint64_t q = kAll;
    multiword::Divide(remainder.data(), 4, v.data(), 3, &q);
    EXPECT_EQ(q, 0u);
    EXPECT_EQ(remainder, u);
    ExpectQuotientAndRemainder({0, kAll, kAll, 0, 5}, {kAll, kAll, 1});
}

}  // namespace
