// Drawing the edited line on a terminal whose rows wrap: from what the
// screen shows of it to what it must show, with xterm's cursor sequences.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "line_edit.h"

// Redraw(was, now, start, width) gives the UTF-8 that turns the line `was`
// into `now`, both drawn from column `start` (below `width`) of the cursor's
// first row, the cursor standing at was.cursor. It writes from the first
// cell that differs, blanks out what `now` no longer covers and leaves the
// cursor at now.cursor. A cell at the start of a row is reached by writing
// the cell before it, so that the row exists, even at the screen's bottom;
// a cursor in the last column waiting to wrap is never left behind.
std::string Redraw(const ShownLine& was, const ShownLine& now, std::size_t start, std::size_t width);

// Where the output leaves the cursor: the column, `width` once the last
// column is written and the next character goes to the next row.
struct OutputColumn {
    std::size_t column = 0;
    int escape = 0;  // inside an escape sequence, which takes no cells
};

// Follows `utf8`, written from `at`, through its characters, CR, LF, BS,
// Tab and escape sequences.
OutputColumn ColumnAfter(OutputColumn at, std::string_view utf8, std::size_t width);
