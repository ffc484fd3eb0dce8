// Drawing the edited line on a terminal whose rows wrap: from what the
// screen shows of it to what it must show, with xterm's cursor sequences.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "line_edit.h"

// A console's and a terminal's Tab stops are this many cells apart.
constexpr std::size_t kTabStop = 8;

// The line as the screen shows it when it starts at `column` of rows of
// `width` cells: each character one cell, Ctrl-Z the two of "^Z", a Tab the
// blanks up to the next multiple of kTabStop (or the row's end). `cursor` is
// the cell of the cursor.
struct ShownLine {
    std::string cells;  // code page 866, one byte a cell
    std::size_t cursor = 0;
};
ShownLine ShowLine(const LineEdit& line, std::size_t column, std::size_t width);

// Redraw(was, now, start, width) gives the UTF-8 that turns the line `was`
// into `now`, both drawn from column `start` (below `width`) of the cursor's
// first row, the cursor standing at was.cursor. It writes from the first
// cell that differs, blanks out what `now` no longer covers and leaves the
// cursor at now.cursor. A cell at the start of a row is reached by writing
// the cell before it, so that the row exists, even at the screen's bottom;
// a cursor in the last column waiting to wrap is never left behind.
std::string Redraw(const ShownLine& was, const ShownLine& now, std::size_t start, std::size_t width);
