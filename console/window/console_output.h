// A program's output as a console window shows it: code page 866 in UTF-8,
// CR, LF, BS, Tab and BEL acting, and every other control byte shown as its
// picture in the console's font, so that no program can drive the user's
// terminal with an escape sequence of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The character a console window shows for a byte: the code page's
// character, a picture for a control byte (a blank for NUL, "←" for ESC,
// "⌂" for DEL), the byte itself for the five it acts on.
char32_t ShownCharacter(unsigned char byte);

// Each byte as ShownCharacter gives it, in UTF-8, for a log of the output.
std::string ShownText(std::string_view cp866);

struct ScreenText {
    std::string utf8;
    bool afterCr = false;  // the text ended with CR
};

// The output as a terminal in raw mode must get it: as ShownText, and each
// LF that does not follow a CR written as CR LF, since a console goes to the
// start of the next line on it. ToScreen("1\r", false) gives "1\r" and
// afterCr true; ToScreen("\n2\n", true) then gives "\n2\r\n".
ScreenText ToScreen(std::string_view cp866, bool afterCr);

// Where the output leaves the cursor: the column, `width` once the last
// column is written and the next character goes to the next row.
struct OutputColumn {
    std::size_t column = 0;
    int escape = 0;  // inside an escape sequence, which takes no cells
    // The rows above the cursor's that the output's line wrapped from, all
    // one line for a terminal that rewraps its rows at a new width.
    std::size_t wrappedRows = 0;
};

// Follows `utf8`, written from `at`, through its characters, CR, LF, BS,
// Tab and escape sequences (the front's own, such as a colour).
OutputColumn ColumnAfter(OutputColumn at, std::string_view utf8, std::size_t width);
