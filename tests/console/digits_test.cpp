/*
 * Pins down two digit writers by comparing their text and by checking that the buffer around it
 * keeps its filler. The first test runs WriteDigitsBackward, which ends at a given address and
 * returns the start of its digits, against literal strings in bases 2, 10 and 16. The second takes
 * that writer as the reference for WriteDecimal, which writes forward and returns its end, so a
 * failure in the first test makes the second one's verdict doubtful.
 */
#include "digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(DigitsBackward, EndAtTheEndOfTheBufferAndLeaveTheRestAlone)
{
    const struct {
        std::uint64_t value;
        unsigned base;
        int minDigits;
        const char* digits;
    } rows[] = {
        {0, 10, 1, "0"},
        {7, 10, 1, "7"},
        {205, 10, 1, "205"},
        {205, 10, 3, "205"},
        {9, 10, 3, "009"},
        {1000000, 10, 1, "1000000"},
        {std::numeric_limits<std::uint32_t>::max(), 10, 1, "4294967295"},
        {std::numeric_limits<std::uint64_t>::max(), 10, 1, "18446744073709551615"},
        {1234567890123456789u, 10, 19, "1234567890123456789"},
        {17, 10, 19, "0000000000000000017"},
        {0, 16, 8, "00000000"},
        {0xA3F1, 16, 8, "0000A3F1"},
        {0xFFFFFFFF, 16, 8, "FFFFFFFF"},
        {0xABCDEF, 16, 1, "ABCDEF"},
        {5, 2, 4, "0101"},
    };
    for (const auto& row : rows) {
        char buffer[32];
        std::string(sizeof buffer, '#').copy(buffer, sizeof buffer);
        // The longest row has 20 digits, so writing back from offset 24 leaves at least four
        // fillers before the digits and eight after them to reveal a stray byte.
        char* first = WriteDigitsBackward(buffer + 24, row.value, row.base, row.minDigits);
        EXPECT_EQ(std::string(first, buffer + 24), row.digits) << row.value;
        EXPECT_EQ(std::string(buffer, first), std::string(first - buffer, '#')) << row.value;
        EXPECT_EQ(std::string(buffer + 24, buffer + 32), "########") << row.value;
    }
}

// Every value up to 10^5, and the values about each power of ten, against
// the general digit writer.
TEST(Decimal, AgreesWithTheDigitsBackwardAndWritesNothingBeyond)
{
    std::vector<std::uint32_t> values;
    for (std::uint32_t v = 0; v <= 100'000; ++v)
        values.push_back(v);
    // The 64-bit counter holds the last step to 10^10, which ends the loop; the values pushed
    // reach at most 10^9 + 2 and fit the cast.
    for (std::uint64_t power = 1'000'000; power <= 1'000'000'000; power *= 10) {
        for (std::uint64_t v = power - 2; v <= power + 2; ++v)
            values.push_back(static_cast<std::uint32_t>(v));
    }
    values.push_back(std::numeric_limits<std::uint32_t>::max());
    for (std::uint32_t value : values) {
        char expected[16];
        char* first = WriteDigitsBackward(expected + sizeof expected, value);
        char buffer[16];
        std::string(sizeof buffer, '#').copy(buffer, sizeof buffer);
        char* end = WriteDecimal(buffer, value);
        ASSERT_EQ(std::string(buffer, end), std::string(first, expected + sizeof expected)) << value;
        ASSERT_EQ(std::string(end, buffer + sizeof buffer), std::string(buffer + sizeof buffer - end, '#'))
            << value;
    }
}

}  // namespace
