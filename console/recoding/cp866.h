// Code page 866, the Russian OEM code page of a Windows console, and UTF-8:
// the one table of it, for the fronts that show the programs' output.
#pragma once

#include <string>
#include <string_view>

// The character of one code page 866 byte. Bytes below 128 are themselves,
// control characters included: on a console they are controls too.
char32_t Cp866ToCodePoint(unsigned char byte);

// The code page 866 byte of a character, or '?' when it has none.
unsigned char CodePointToCp866(char32_t codePoint);

// Cp866ToUtf8("\x8F\xE0\xA8") gives "При"; every byte gives one character.
std::string Cp866ToUtf8(std::string_view cp866);

// Appends the UTF-8 of one character.
void AppendUtf8(std::string& out, char32_t codePoint);

struct Utf8Recoded {
    std::string cp866;
    std::string unfinished;  // the start of a character cut off by the end
};

// Utf8ToCp866("Да\xD0") gives cp866 "\x84\xA0" and unfinished "\xD0"; the
// next call takes unfinished followed by the bytes read after it. A character
// with no code page 866 form and every ill-formed piece become one '?' each.
Utf8Recoded Utf8ToCp866(std::string_view utf8);
