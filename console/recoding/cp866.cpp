/*
 * Recodes text between code page 866 and UTF-8, with code points as the step between. One table
 * serves both ways: indexed by the byte going out, searched for the character coming back. On the
 * way back the lead byte fixes a sequence's length and the bytes after it are checked before
 * anything is decoded. No state is kept between calls, so a sequence cut off by the end of the
 * input goes back to the caller.
 */
#include "cp866.h"

#include <array>
#include <cstddef>

// The upper half, 0x80 to 0xFF, sixteen bytes to a line.
static constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+2502 takes this branch and becomes E2 94 82.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// 0 for a byte that cannot begin a sequence: a continuation byte, C0, C1,
// F5 and above.
static std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The narrower second bytes keep out overlong forms, surrogates and values
// above U+10FFFF, so that each of them turns into '?' rather than a letter.
static bool Continues(std::size_t index, unsigned char lead, unsigned char byte)
{
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (index == 1) {
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    }
    return byte >= low && byte <= high;
}

// Takes only a complete sequence of two to four bytes that Continues has accepted. The shift
// leaves the lead's payload bits: 1F, 0F or 07 by length. D0 94 gives 10 hex, then 10 << 6 | 14 =
// U+0414.
static char32_t Decode(std::string_view sequence)
{
    char32_t c = static_cast<unsigned char>(sequence[0]) & (0x7F >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i)
        c = (c << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return c;
}

char32_t Cp866ToCodePoint(unsigned char byte)
{
    return byte < 0x80 ? byte : kUpperHalf[byte - 0x80];
}

unsigned char CodePointToCp866(char32_t codePoint)
{
    if (codePoint < 0x80)
        return static_cast<unsigned char>(codePoint);
    // The index is the byte less 0x80: U+0440 stands at 96 and gives E0.
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        if (kUpperHalf[i] == codePoint)
            return static_cast<unsigned char>(0x80 + i);
    }
    return '?';
}

std::string Cp866ToUtf8(std::string_view cp866)
{
    std::string out;
    // A guess at the size: Russian letters take two bytes, but box-drawing characters take three,
    // so the string may still grow.
    out.reserve(cp866.size() * 2);
    for (char byte : cp866)
        AppendUtf8(out, Cp866ToCodePoint(static_cast<unsigned char>(byte)));
    return out;
}

Utf8Recoded Utf8ToCp866(std::string_view utf8)
{
    Utf8Recoded result;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        const std::size_t length = SequenceLength(lead);
        std::size_t taken = 1;
        // A byte that does not fit is left for the next round as a possible lead. With length 0
        // the loop is skipped and taken stays 1, so pos still advances.
        while (taken < length && pos + taken < utf8.size() &&
               Continues(taken, lead, static_cast<unsigned char>(utf8[pos + taken])))
            ++taken;
        // True only when the input ran out, not when a wrong byte stopped the loop. A stray
        // continuation byte at the very end has length 0 and becomes '?' instead.
        if (taken < length && pos + taken == utf8.size()) {
            result.unfinished = utf8.substr(pos);
            break;
        }
        // ASCII must be tested first, since SequenceLength gives 0 for it as for an ill-formed
        // lead.
        if (lead < 0x80)
            result.cp866 += static_cast<char>(lead);
        else if (taken == length)
            result.cp866 += static_cast<char>(CodePointToCp866(Decode(utf8.substr(pos, taken))));
        else
            result.cp866 += '?';
        // E2 82 41 takes two bytes for one '?', then 41 is read as the letter A.
        pos += taken;
    }
    return result;
}
