/*
 * Checks the recoding of Windows-1251 text for the console, and the literals that feed it, byte by
 * byte. Expected bytes are written as numbers, so they do not depend on the encoding of this
 * source.
 */
#include "onverter.h"

#include <gtest/gtest.h>

#include "ansi.h"

namespace {

// Appending byte by byte keeps a 0x00 inside the string instead of ending it there.
std::string Bytes(std::initializer_list<unsigned> list)
{
    std::string s;
    for (unsigned b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

struct Recoding {
    std::string in;
    std::string out;
};

TEST(ToConsoleText, RecodesTheRussianLettersAndNothingElse)
{
    const Recoding cases[] = {
        {"", ""},
        {"Y/N", "Y/N"},
        {"   #-------------------------------------------------------#",
         "   #-------------------------------------------------------#"},
        {Bytes({0xCB, 0xC0, 0xC1, 0xCE, 0xD0, 0xC0, 0xD2, 0xCE, 0xD0, 0xCD, 0xC0, 0xDF}),
         Bytes({0x8B, 0x80, 0x81, 0x8E, 0x90, 0x80, 0x92, 0x8E, 0x90, 0x8D, 0x80, 0x9F})},
        {Bytes({0xBF}), Bytes({0xBF})},
        {Bytes({0xC0}), Bytes({0x80})},
        {Bytes({0xDF}), Bytes({0x9F})},
        {Bytes({0xE0}), Bytes({0xA0})},
        {Bytes({0xEF}), Bytes({0xAF})},
        {Bytes({0xF0}), Bytes({0xE0})},
        {Bytes({0xFF}), Bytes({0xEF})},
        {Bytes({0xA8, 0xB8}), Bytes({0xA8, 0xB8})},  // Ё and ё stay
        {Bytes({0x00, 0x7F, 0x80}), Bytes({0x00, 0x7F, 0x80})},
    };
    for (const Recoding& c : cases)
        EXPECT_EQ(ToConsoleText(c.in), c.out) << "input of " << c.in.size() << " bytes";
}

TEST(ToConsoleText, MapsEveryByteOnce)
{
    for (unsigned b = 0; b < 256; ++b) {
        // Two ranges move by different amounts: 0xEF becomes 0xAF, but 0xF0 becomes 0xE0.
        unsigned expected = b >= 0xF0 ? b - 16 : b >= 0xC0 ? b - 64 : b;
        // Without the cast, bytes from 0x80 up would turn negative where char is signed.
        EXPECT_EQ(static_cast<unsigned char>(ToConsoleText(Bytes({b}))[0]), expected) << b;
    }
}

TEST(ToConsoleText, LeavesTheCallersTextAlone)
{
    const std::string literal = Ansi("Продолжим тестирование?");
    std::string copy = literal;
    std::string recoded = ToConsoleText(copy);
    EXPECT_EQ(copy, literal);
    // Shows that the recoding did change something, so the unchanged copy above means more.
    EXPECT_NE(recoded, literal);
    EXPECT_EQ(recoded.size(), literal.size());
}

// The first result, 0xE0, is itself in a range that moves, so text must be recoded exactly once.
TEST(ToConsoleText, IsNotIdempotent)
{
    const std::string ra = Ansi("р");  // F0 in Windows-1251
    EXPECT_EQ(ToConsoleText(ra), Bytes({0xE0}));
    EXPECT_EQ(ToConsoleText(ToConsoleText(ra)), Bytes({0xA0}));
}

// One byte per letter gives the prompt 31 bytes; UTF-8 would take two for each Russian letter.
TEST(Ansi, KeepsLiteralsInWindows1251)
{
    const std::string word = Ansi("ЛАБОРАТОРНАЯ");
    EXPECT_EQ(word, Bytes({0xCB, 0xC0, 0xC1, 0xCE, 0xD0, 0xC0, 0xD2, 0xCE, 0xD0, 0xCD, 0xC0, 0xDF}));
    const std::string letters = Ansi("АЯапряЁё");
    EXPECT_EQ(letters, Bytes({0xC0, 0xDF, 0xE0, 0xEF, 0xF0, 0xFF, 0xA8, 0xB8}));
    const std::string prompt = Ansi("   Продолжим тестирование? Y/N ");
    EXPECT_EQ(prompt.size(), 31u);
}

}  // namespace
