// Russian literals are written readably in UTF-8 in the sources and kept in
// the binary as Windows-1251 bytes: Ansi("Введите X = ") converts at compile
// time, and a character outside Windows-1251's Russian and ASCII repertoire
// stops the build. The stop is a call of a function that is not constexpr,
// which no constant evaluation may make; the compiler's message names it.
// (A throw would do the same, but the WebAssembly build has no exceptions.)
#pragma once

#include <cstddef>
#include <string>

template <std::size_t N>
struct AnsiText {
    char bytes[N]{};
    std::size_t size = 0;

    operator std::string() const { return std::string(bytes, size); }
};

namespace ansi_detail {

// Windows-1251 byte of a code point, or -1 when it has none we accept.
constexpr int Win1251Of(unsigned cp)
{
    if (cp < 0x80)
        return static_cast<int>(cp);
    if (cp >= 0x0410 && cp <= 0x044F)
        return static_cast<int>(cp - 0x0410 + 0xC0);
    if (cp == 0x0401)
        return 0xA8;  // Ё
    if (cp == 0x0451)
        return 0xB8;  // ё
    if (cp == 0x2116)
        return 0xB9;  // №
    return -1;
}

// Declared only: reaching one of them in Ansi is the build error.
void MalformedUtf8InALiteral();
void CharacterWithoutAWindows1251FormInALiteral();

}  // namespace ansi_detail

template <std::size_t N>
consteval AnsiText<N> Ansi(const char (&utf8)[N])
{
    AnsiText<N> out;
    std::size_t i = 0;
    while (i + 1 < N) {
        unsigned b = static_cast<unsigned char>(utf8[i]);
        unsigned cp = 0;
        if (b < 0x80) {
            cp = b;
            i += 1;
        } else if ((b & 0xE0) == 0xC0 && i + 2 < N) {
            cp = ((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            i += 2;
        } else if ((b & 0xF0) == 0xE0 && i + 3 < N) {
            cp = ((b & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            i += 3;
        } else {
            ansi_detail::MalformedUtf8InALiteral();
        }
        int byte = ansi_detail::Win1251Of(cp);
        if (byte < 0)
            ansi_detail::CharacterWithoutAWindows1251FormInALiteral();
        out.bytes[out.size++] = static_cast<char>(byte);
    }
    return out;
}
