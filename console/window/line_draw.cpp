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

// Moves from `from` to `to`, places counted from the line's first row;
// `cellBefore` is what the screen shows in the cell before `to`. A place at
// the start of a row after the first is reached from the cell before it,
// which leaves the cursor waiting to wrap: `wrapNow` then takes it to the
// next row, else the next character written goes there. A cursor waiting
// to wrap at `from` is moved even to its own cell, which ends the wait.
void MoveTo(std::string& out, std::size_t from, std::size_t to, std::size_t start, std::size_t width,
            char cellBefore, bool wrapNow, bool waiting)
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
            out += "\r\n";
    }
}

std::size_t CommonPrefix(const std::string& a, const std::string& b)
{
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

}  // namespace

std::string Redraw(const ShownLine& was, const ShownLine& now, std::size_t start, std::size_t width)
{
    std::string out;
    std::size_t at = start + was.cursor;
    const std::size_t common = CommonPrefix(was.cells, now.cells);
    const std::size_t extent = was.cells.size() > now.cells.size() ? was.cells.size() : now.cells.size();
    bool waiting = false;  // in the last column, waiting to wrap
    if (common < extent) {
        const std::size_t first = start + common;
        MoveTo(out, at, first, start, width, common > 0 ? now.cells[common - 1] : ' ', false, false);
        std::string tail = now.cells.substr(common);
        tail.append(extent - now.cells.size(), ' ');
        out += Cp866ToUtf8(tail);
        at = start + extent;
        waiting = at % width == 0;
    }
    const std::size_t target = start + now.cursor;
    if (waiting) {
        if (target == at) {
            out += "\r\n";
            return out;
        }
        at -= 1;  // the cursor stands in the last column until it wraps
    }
    MoveTo(out, at, target, start, width, now.cursor > 0 ? now.cells[now.cursor - 1] : ' ', true, waiting);
    return out;
}

ShownLine ShowLine(const LineEdit& line, std::size_t column, std::size_t width)
{
    ShownLine shown;
    shown.cells.reserve(line.text.size());
    for (std::size_t i = 0; i <= line.text.size(); ++i) {
        if (i == line.cursor)
            shown.cursor = shown.cells.size();
        if (i == line.text.size())
            break;
        char c = line.text[i];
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
    return shown;
}
