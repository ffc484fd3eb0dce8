// Code page 866, the Russian OEM code page of a Windows console, and UTF-8.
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

struct ScreenText {
    std::string utf8;
    bool afterCr = false;  // the text ended with CR
};

// A program's output as a terminal in raw mode must get it: recoded, and each
// LF that does not follow a CR written as CR LF, since a console goes to the
// start of the next line on it. ToScreen("1\r", false) gives "1\r" and
// afterCr true; ToScreen("\n2\n", true) then gives "\n2\r\n".
ScreenText ToScreen(std::string_view cp866, bool afterCr);

struct Utf8Recoded {
    std::string cp866;
    std::string unfinished;  // the start of a character cut off by the end
};

// Utf8ToCp866("Да\xD0") gives cp866 "\x84\xA0" and unfinished "\xD0"; the
// next call takes unfinished followed by the bytes read after it. A character
// with no code page 866 form and every ill-formed piece become one '?' each.
Utf8Recoded Utf8ToCp866(std::string_view utf8);
