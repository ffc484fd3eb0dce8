/*
 * Turns code page 866 bytes into UTF-8, then works out where the cursor stands once UTF-8 is
 * written. ShownCharacter decides for one byte, and both ShownText and ToScreen put each byte
 * through it. Nothing is remembered here between calls: the caller hands back afterCr and the
 * OutputColumn, so a CR LF pair or an escape sequence may be split between two writes.
 */
#include "console_output.h"

#include <array>

#include "cp866.h"
#include "line_draw.h"

namespace {

// The console font's pictures of the bytes 0x00 to 0x1F.
constexpr std::array<char16_t, 32> kControlPictures = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char16_t kDeletePicture = 0x2302;

bool Acts(unsigned char byte)
{
    return byte == '\a' || byte == '\b' || byte == '\t' || byte == '\n' || byte == '\r';
}

}  // namespace

char32_t ShownCharacter(unsigned char byte)
{
    if (byte < 0x20 && !Acts(byte))
        return kControlPictures[byte];
    if (byte == 0x7F)
        return kDeletePicture;
    return Cp866ToCodePoint(byte);
}

std::string ShownText(std::string_view cp866)
{
    std::string out;
    // Only an estimate: a Cyrillic letter takes 2 bytes in UTF-8, a box-drawing character 3.
    out.reserve(cp866.size() * 2);
    for (char byte : cp866)
        AppendUtf8(out, ShownCharacter(static_cast<unsigned char>(byte)));
    return out;
}

ScreenText ToScreen(std::string_view cp866, bool afterCr)
{
    ScreenText screen;
    screen.utf8.reserve(cp866.size() * 2);
    for (char byte : cp866) {
        if (byte == '\n' && !afterCr)
            screen.utf8 += '\r';
        AppendUtf8(screen.utf8, ShownCharacter(static_cast<unsigned char>(byte)));
        // Records the program's own byte, not the CR added above, so "\n\n" becomes "\r\n\r\n".
        afterCr = byte == '\r';
    }
    screen.afterCr = afterCr;
    return screen;
}

OutputColumn ColumnAfter(OutputColumn at, std::string_view utf8, std::size_t width)
{
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (at.escape == 1) {
            at.escape = c == '[' ? 2 : 0;
        } else if (at.escape == 2) {
            // In ESC [ 9 1 m the digits are below 0x40 and "m" ends the sequence; the "[" was
            // taken in state 1, or it would end it here.
            if (byte >= 0x40 && byte <= 0x7E)
                at.escape = 0;
        } else if (c == '\x1b') {
            at.escape = 1;
        } else if (c == '\r') {
            // wrappedRows stays, since CR goes to the start of the cursor's row and not of the
            // whole wrapped line.
            at.column = 0;
        } else if (c == '\n') {
            at.column = at.column < width ? at.column : width - 1;
            at.wrappedRows = 0;
        } else if (c == '\b') {
            // With the wrap pending the cursor is still on the last cell, so at width 80 column 80
            // goes to 78. Needs a width of at least 2.
            at.column = at.column >= width ? width - 2 : (at.column > 0 ? at.column - 1 : 0);
        } else if (c == '\t') {
            std::size_t x = at.column < width ? at.column : width - 1;
            std::size_t stop = (x / kTabStop + 1) * kTabStop;
            at.column = stop < width ? stop : width - 1;
        } else if (byte >= 0x20 && byte != 0x7F && (byte & 0xC0) != 0x80) {
            // One cell for each character: its first byte counts.
            if (at.column >= width)
                ++at.wrappedRows;
            // At width 80, a character written at column 80 lands in the first cell of the next
            // row and leaves column 1.
            at.column = at.column >= width ? 1 : at.column + 1;
        }
    }
    return at;
}
