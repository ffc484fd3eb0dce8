/*
 * Converts between UTF-8 and code page 866 for ASCII and the Russian letters. Utf8ToCp866 decodes
 * one character at a time and maps it by ranges, while Cp866Letter maps a byte back and AppendUtf8
 * encodes the result. Both directions rest on the same constants and ranges, so a change to one
 * mapping needs its counterpart in the other.
 */
#include "cp866.h"

#include <stdexcept>

namespace harness {

namespace {

constexpr char32_t kCapitalA = U'\u0410';
constexpr char32_t kSmallR = U'\u0440';
constexpr char32_t kSmallYa = U'\u044F';
constexpr char32_t kCapitalYo = U'\u0401';
constexpr char32_t kSmallYo = U'\u0451';

int ToCp866(char32_t c)
{
    if (c < 0x80)
        return static_cast<int>(c);
    // The small letters are split in the code page: up to п they follow the capitals, so а,
    // U+0430, gives 0xA0 and п gives 0xAF; р starts again at 0xE0.
    if (c >= kCapitalA && c < kSmallR)
        return static_cast<int>(0x80 + (c - kCapitalA));
    if (c >= kSmallR && c <= kSmallYa)
        return static_cast<int>(0xE0 + (c - kSmallR));
    if (c == kCapitalYo)
        return 0xF0;
    if (c == kSmallYo)
        return 0xF1;
    return -1;
}

// Decodes one UTF-8 character at `pos` and moves past it.
char32_t NextCodePoint(std::string_view s, std::size_t& pos)
{
    auto lead = static_cast<unsigned char>(s[pos]);
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    // The sign is tested first, because -1 cast to size_t would be huge. A lone 0xD0 needs one
    // more byte and fails here, as 1 <= 1.
    if (extra < 0 || s.size() - pos <= static_cast<std::size_t>(extra))
        throw std::invalid_argument("malformed UTF-8 at byte " + std::to_string(pos));
    // Keeps the lead byte's own bits: for 0xD0 0x90 the mask is 0x1F, and 0x10 shifted by 6 with
    // 0x10 added gives U+0410.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80)
            throw std::invalid_argument("malformed UTF-8 at byte " + std::to_string(pos));
        c = (c << 6) | (b & 0x3F);
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return c;
}

}  // namespace

std::string Utf8ToCp866(std::string_view utf8)
{
    std::string out;
    // Enough for any input, since each character becomes one byte.
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t at = pos;
        int byte = ToCp866(NextCodePoint(utf8, pos));
        if (byte < 0)
            throw std::invalid_argument("no code page 866 letter for \"" +
                                        std::string(utf8.substr(at, pos - at)) + "\"");
        out += static_cast<char>(byte);
    }
    return out;
}

char32_t Cp866Letter(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0xAF)
        return kCapitalA + (byte - 0x80);
    if (byte >= 0xE0 && byte <= 0xEF)
        return kSmallR + (byte - 0xE0);
    if (byte == 0xF0)
        return kCapitalYo;
    if (byte == 0xF1)
        return kSmallYo;
    // ASCII bytes end here too.
    return 0;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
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

}  // namespace harness
