#include "line_draw.h"

#include "cp866.h"

namespace {

// A cell's place counted from the start of the line's first row.
std::size_t Row(std::size_t place, std::size_t width)
{
    return place / width;
}

void MoveRows(std::string& out, std::size_t from, std::size_t to)
{
    if (to < from)
        out += "\x1b[" + std::to_string(from - to) + "A";
    else if (to > from)
        out += "\x1b[" + std::to_string(to - from) + "B";
}

// Takes a cursor waiting to wrap to the start of the next row by writing
// the cell there, `cell`, and stepping back over it: the row then wraps as
// the terminal wraps rows itself, which a terminal that rewraps its rows at
// a new width keeps as one line with the next, where CR LF would end it.
void WrapNow(std::string& out, char cell)
{
    out += Cp866ToUtf8(std::string(1, cell));
    out += '\b';
}

// Moves from `from` to `to`, places counted from the line's first row;
// `cellBefore` is what the screen shows in the cell before `to`, `cellAt`
// the one at `to`. A place at the start of a row after the first is reached
// from the cell before it, which leaves the cursor waiting to wrap:
// `wrapNow` then takes it to the next row, else the next character written
// goes there. A cursor waiting to wrap at `from` is moved even to its own
// cell, which ends the wait.
void MoveTo(std::string& out, std::size_t from, std::size_t to, std::size_t start, std::size_t width,
            char cellBefore, char cellAt, bool wrapNow, bool waiting)
{
    if (to == from && !waiting)
        return;
    bool rowStart = to % width == 0 && to > start;
    std::size_t place = rowStart ? to - 1 : to;
    MoveRows(out, Row(from, width), Row(place, width));
    out += "\x1b[" + std::to_string(place % width + 1) + "G";
    if (rowStart) {
        out += Cp866ToUtf8(std::string(1, cellBefore));
        if (wrapNow)
            WrapNow(out, cellAt);
    }
}

}  // namespace

std::size_t CommonPrefix(std::string_view a, std::string_view b)
{
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

std::string Redraw(const ShownLine& was, const ShownLine& now, std::size_t start, std::size_t width)
{
    return RedrawFrom(was.cells.size(), was.cursor, now, CommonPrefix(was.cells, now.cells), start, width);
}

std::string RedrawFrom(std::size_t wasSize, std::size_t wasCursor, const ShownLine& now, std::size_t common,
                       std::size_t start, std::size_t width)
{
    std::string out;
    std::size_t at = start + wasCursor;
    const std::size_t extent = wasSize > now.cells.size() ? wasSize : now.cells.size();
    bool waiting = false;  // in the last column, waiting to wrap
    if (common < extent) {
        const std::size_t first = start + common;
        MoveTo(out, at, first, start, width, common > 0 ? now.cells[common - 1] : ' ', ' ', false, false);
        std::string tail = now.cells.substr(common);
        tail.append(extent - now.cells.size(), ' ');
        out += Cp866ToUtf8(tail);
        at = start + extent;
        waiting = at % width == 0;
    }
    const std::size_t target = start + now.cursor;
    // The cell at the cursor, a blank past the line's end.
    const char cellAt = now.cursor < now.cells.size() ? now.cells[now.cursor] : ' ';
    if (waiting) {
        if (target == at) {
            WrapNow(out, cellAt);
            return out;
        }
        at -= 1;  // the cursor stands in the last column until it wraps
    }
    MoveTo(out, at, target, start, width, now.cursor > 0 ? now.cells[now.cursor - 1] : ' ', cellAt, true, waiting);
    return out;
}

ShownLine ShowLine(const LineEdit& line, std::size_t column, std::size_t width)
{
    ShownLine shown;
    std::vector<std::size_t> cellOf = {0};
    ShowCellsFrom(shown, cellOf, line.text, 0, column, width);
    shown.cursor = cellOf[line.cursor];
    return shown;
}

void ShowCellsFrom(ShownLine& shown, std::vector<std::size_t>& cellOf, std::string_view text, std::size_t from,
                   std::size_t column, std::size_t width)
{
    shown.cells.resize(cellOf[from]);
    cellOf.resize(from);
    cellOf.reserve(text.size() + 1);
    for (std::size_t i = from; i < text.size(); ++i) {
        cellOf.push_back(shown.cells.size());
        char c = text[i];
        if (c == '\x1a') {
            shown.cells += "^Z";
        } else if (c == '\t') {
            std::size_t x = (column + shown.cells.size()) % width;
            std::size_t stop = (x / kTabStop + 1) * kTabStop;
            shown.cells.append((stop < width ? stop : width) - x, ' ');
        } else {
            shown.cells += c;
        }
    }
    cellOf.push_back(shown.cells.size());
}
