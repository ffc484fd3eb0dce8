/*
 * Checks the recoding between code page 866 and UTF-8 in both directions against a chart typed as
 * UTF-8 text, so the expected values do not come from the converter. Characters splits a chart row
 * and Byte makes the matching input, which lets the same chart serve both directions. The later
 * tests cover input with no counterpart in the code page, and input cut inside a character, where
 * `unfinished` has to be put in front of the next piece.
 */
#include "cp866.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The upper half of code page 866 as a chart prints it, one line for each
// sixteen bytes from 0x80 on; the last character is the no-break space.
const char* const kChart[8] = {
    "АБВГДЕЖЗИЙКЛМНОП", "РСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдежзийклмноп", "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀", "рстуфхцчшщъыьэюя", "ЁёЄєЇїЎў°∙·√№¤■\u00A0",
};

// A byte of the form 10xxxxxx continues the current character; any other starts a new string. The
// text must therefore not begin with a continuation byte, as `out` would still be empty at back().
std::vector<std::string> Characters(const std::string& utf8)
{
    std::vector<std::string> out;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            out.emplace_back();
        out.back() += c;
    }
    return out;
}

std::string Byte(int b)
{
    // The explicit length makes byte 0 a string of one character, not an empty one.
    return std::string(1, static_cast<char>(b));
}

struct Case {
    std::string in;
    std::string out;
};

TEST(Cp866ToUtf8, LeavesTheLowerHalfAsItIs)
{
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(Cp866ToUtf8(Byte(b)), Byte(b)) << "byte " << b;
}

TEST(Cp866ToUtf8, GivesTheChartsCharacterForEveryByteOfTheUpperHalf)
{
    for (int row = 0; row < 8; ++row) {
        std::vector<std::string> chars = Characters(kChart[row]);
        // Stops the test here, as a shorter row would be indexed past its end below.
        ASSERT_EQ(chars.size(), 16u) << "row " << row;
        for (int column = 0; column < 16; ++column) {
            // Row 7, column 1 gives 0x80 + 112 + 1 = 0xF1, the small ё.
            int b = 0x80 + row * 16 + column;
            EXPECT_EQ(Cp866ToUtf8(Byte(b)), chars[column]) << std::hex << "byte 0x" << b;
        }
    }
}

TEST(Cp866ToUtf8, RecodesWholeLines)
{
    const Case cases[] = {
        {"", ""},
        {"Y = 20.3393603\r\n", "Y = 20.3393603\r\n"},
        {"\x8B\x80\x81\x8E\x90\x80\x92\x8E\x90\x8D\x80\x9F  N 3 (2)", "ЛАБОРАТОРНАЯ  N 3 (2)"},
        {"\x82\xA2\xA5\xA4\xA8\xE2\xA5 X = ", "Введите X = "},
        {"\xC9\xCD\xBB\r\n\xC8\xCD\xBC", "╔═╗\r\n╚═╝"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp866ToUtf8(c.in), c.out);
}

TEST(Utf8ToCp866, TakesEveryCharacterOfTheChartBackToItsByte)
{
    for (int row = 0; row < 8; ++row) {
        std::vector<std::string> chars = Characters(kChart[row]);
        for (int column = 0; column < 16; ++column) {
            Utf8Recoded r = Utf8ToCp866(chars[column]);
            EXPECT_EQ(r.cp866, Byte(0x80 + row * 16 + column)) << chars[column];
            EXPECT_EQ(r.unfinished, "");
        }
    }
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(Utf8ToCp866(Byte(b)).cp866, Byte(b)) << "byte " << b;
}

TEST(Utf8ToCp866, RecodesTypedText)
{
    // The small letters lie in two runs, а to п from 0xA0 and р to я from 0xE0, with Ё and ё apart
    // at 0xF0 and 0xF1; the words take letters from each. Control bytes such as 0x7F and 0x1A pass
    // unchanged.
    const Case cases[] = {
        {"Привет", "\x8F\xE0\xA8\xA2\xA5\xE2"},
        {"ЁЛКА ёлка", "\xF0\x8B\x8A\x80 \xF1\xAB\xAA\xA0"},
        {"Y\r", "Y\r"},
        {"3,5\x7F\x1A", "3,5\x7F\x1A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToCp866(c.in).cp866, c.out) << c.in;
}

TEST(Utf8ToCp866, PutsAQuestionMarkForWhatCodePage866Lacks)
{
    // A sequence that starts well and breaks off gives one '?' for all its bytes, and the byte
    // that broke it is read afresh: E2 82 x gives "?x". Where the second byte is already
    // impossible after the first, as in E0 80 80, each byte gives its own. "\xD0" and "A" are
    // separate literals because the hex escape would otherwise take in the A.
    const Case cases[] = {
        {"€", "?"},          // three bytes, not in the code page
        {"é§", "??"},        // two bytes each, not in the code page
        {"a😀b", "a?b"},      // four bytes
        {"\x80", "?"},       // a continuation byte alone
        {"\xFF\xFE", "??"},  // never in UTF-8
        {"\xD0"
         "A",
         "?A"},                        // a two-byte start cut short
        {"\xE2\x82x", "?x"},           // a three-byte start cut short: one '?'
        {"\xC0\x80", "??"},            // overlong
        {"\xE0\x80\x80", "???"},       // overlong
        {"\xED\xA0\x80", "???"},       // a surrogate
        {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        Utf8Recoded r = Utf8ToCp866(c.in);
        EXPECT_EQ(r.cp866, c.out) << c.in;
        EXPECT_EQ(r.unfinished, "") << c.in;
    }
}

TEST(Utf8ToCp866, KeepsACharacterCutOffByTheEndForTheNextRead)
{
    struct Cut {
        std::string in;
        std::string cp866;
        std::string unfinished;
    };
    // A tail is held back only while more bytes could complete it. E2 94 could still become a box
    // character, so nothing is put out for it yet.
    const Cut cases[] = {
        {"Да\xD0", "\x84\xA0", "\xD0"},
        {"\xE2\x94", "", "\xE2\x94"},
        {"x\xF0\x9F\x98", "x", "\xF0\x9F\x98"},
        {"\xE0\x80", "??", ""},  // can never become a character
    };
    for (const Cut& c : cases) {
        Utf8Recoded r = Utf8ToCp866(c.in);
        EXPECT_EQ(r.cp866, c.cp866) << c.in;
        EXPECT_EQ(r.unfinished, c.unfinished) << c.in;
    }
}

TEST(Utf8ToCp866, GivesTheSameBytesWhereverTheInputIsCut)
{
    const std::string text = "Ввод: ░▒ № € 😀 ё ok\r";
    const std::string whole = Utf8ToCp866(text).cp866;
    // Pins the whole result first, so that the pieces below are compared with known bytes.
    ASSERT_EQ(whole, "\x82\xA2\xAE\xA4: \xB0\xB1 \xFC ? ? \xF1 ok\r");
    // Includes both ends and the cuts inside characters. A cut at 1 splits the two bytes of В: the
    // first call gives no output and leaves D0, which the second call gets in front of the rest.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        Utf8Recoded first = Utf8ToCp866(text.substr(0, cut));
        Utf8Recoded second = Utf8ToCp866(first.unfinished + text.substr(cut));
        EXPECT_EQ(first.cp866 + second.cp866, whole) << "cut at " << cut;
        EXPECT_EQ(second.unfinished, "");
    }
    // One byte at a time, the carried part must grow over several calls: the four bytes of 😀 give
    // nothing three times, then one '?'.
    std::string bytewise;
    std::string carried;
    for (char c : text) {
        Utf8Recoded r = Utf8ToCp866(carried + c);
        bytewise += r.cp866;
        carried = r.unfinished;
    }
    EXPECT_EQ(bytewise, whole);
    EXPECT_EQ(carried, "");
}

}  // namespace
