// Drawing the edited line on a terminal whose rows wrap: from what the
// screen shows of it to what it must show, with xterm's cursor sequences.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// ShowLine from the character `from` on, over what a drawing of the same
// line's start holds: `cellOf` gives the first cell of each character and,
// last, the cells' count. Both are cut at `from` and grow by the rest of
// `text`, so that a change costs the length of what follows it.
void ShowCellsFrom(ShownLine& shown, std::vector<std::size_t>& cellOf, std::string_view text, std::size_t from,
                   std::size_t column, std::size_t width);

// Redraw(was, now, start, width) gives the UTF-8 that turns the line `was`
// into `now`, both drawn from column `start` (below `width`) of the cursor's
// first row, the cursor standing at was.cursor. It writes from the first
// cell that differs, blanks out what `now` no longer covers and leaves the
// cursor at now.cursor. A cell at the start of a row is reached by writing
// the cell before it, so that the row exists, even at the screen's bottom;
// a cursor in the last column waiting to wrap is never left behind.
std::string Redraw(const ShownLine& was, const ShownLine& now, std::size_t start, std::size_t width);

// Redraw when the first `common` cells are known to stand as they are, of
// a drawing `wasSize` cells long with the cursor at `wasCursor`.
std::string RedrawFrom(std::size_t wasSize, std::size_t wasCursor, const ShownLine& now, std::size_t common,
                       std::size_t start, std::size_t width);

// How many cells from the start `a` and `b` share.
std::size_t CommonPrefix(std::string_view a, std::string_view b);
