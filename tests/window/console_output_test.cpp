// The program's output as a console window shows it, and where it leaves
// the cursor.
#include <gtest/gtest.h>

#include <string>

#include "console_output.h"

namespace {

TEST(ToScreen, RecodesAndEndsABareLineFeedAsACarriageReturnWould)
{
    struct Piece {
        std::string cp866;
        bool afterCr;
        std::string utf8;
        bool endsAfterCr;
    };
    const Piece cases[] = {
        {"", false, "", false},
        {"", true, "", true},
        {"\x8F\xA5\xE0\xA2\xA0\xEF\r\n", false, "Первая\r\n", false},
        {"3\n", false, "3\r\n", false},  // the echo of Enter
        {"\n", true, "\n", false},       // a CR LF cut between two reads
        {"\n\n", false, "\r\n\r\n", false},
        {"\r", false, "\r", true},
        {"\r\r\n", false, "\r\r\n", false},
        {"\x8B\r", true, "Л\r", true},
        {"\xC4\n", true, "─\r\n", false},  // not a CR any more
    };
    for (const Piece& c : cases) {
        ScreenText screen = ToScreen(c.cp866, c.afterCr);
        EXPECT_EQ(screen.utf8, c.utf8) << c.cp866;
        EXPECT_EQ(screen.afterCr, c.endsAfterCr) << c.cp866;
    }
}

// The pictures of the console's font, as a chart of it shows the bytes
// 0x00 to 0x1F (0x00 blank) and 0x7F.
TEST(ShownText, GivesEveryControlByteThatDoesNotActItsPicture)
{
    const std::string chart = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
    std::string all;
    for (int b = 0; b < 0x20; ++b)
        all += static_cast<char>(b);
    all += '\x7f';
    std::string expected = chart + "⌂";
    // The five bytes a console acts on stay themselves.
    for (const auto& [byte, picture] :
         {std::pair<char, std::string>{'\a', "•"}, {'\b', "◘"}, {'\t', "○"}, {'\n', "◙"}, {'\r', "♪"}})
        expected.replace(expected.find(picture), picture.size(), std::string(1, byte));
    EXPECT_EQ(ShownText(all), expected);
    EXPECT_EQ(ShownText("A\x1b[31mB\x8F"), "A←[31mBП");
}

TEST(OutputColumn, FollowsCharactersLineEndsTabsAndEscapeSequences)
{
    struct Case {
        const char* text;
        std::size_t column;
    };
    const Case cases[] = {
        {"Введите X = ", 2}, {"ab\r\n", 0},      {"abc\n", 3}, {"\tx", 9},
        {"abcdefghij", 10},  {"abcdefghijk", 1}, {"ab\bc", 2}, {"\x1b[1mab", 2},
        {"abcdefghij\b", 8}, {"x\x1b[2Jy", 2},   {"☺←⌂", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnAfter({}, c.text, 10).column, c.column) << c.text;
    // A sequence cut between two writes.
    EXPECT_EQ(ColumnAfter(ColumnAfter({}, "a\x1b[", 10), "31mb", 10).column, 2u);
}

}  // namespace
