// Code page 866, the console's code page, for the Russian letters only:
// enough to write readable expectations and to read back what differed.
#pragma once

#include <string>
#include <string_view>

namespace harness {

// ASCII stays as it is; А-Я, а-я, Ё and ё become their code page 866
// bytes. Any other character throws std::invalid_argument, since a
// transcript that names one cannot be meant.
std::string Utf8ToCp866(std::string_view utf8);

// The Unicode letter that a code page 866 byte shows, or 0 when the byte is
// not one of the letters Utf8ToCp866 produces.
char32_t Cp866Letter(unsigned char byte);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace harness
