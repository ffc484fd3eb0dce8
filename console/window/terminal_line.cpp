#include "terminal_line.h"

#include <algorithm>

namespace {

// xterm's cursor shapes: a block while overwriting, as a console window's
// cursor grows then, and the terminal's own shape again after.
constexpr const char* kBlockCursor = "\x1b[2 q";
constexpr const char* kOwnCursor = "\x1b[0 q";

std::string CursorShape(TerminalLine& t)
{
    if (t.line.overwrite == t.overwriteShown)
        return {};
    t.overwriteShown = t.line.overwrite;
    return t.overwriteShown ? kBlockCursor : kOwnCursor;
}

// The screen no longer shows the line.
void Forget(TerminalLine& t)
{
    t.shown = {};
    t.cellOf.clear();
}

std::string Hide(TerminalLine& t)
{
    if (t.shown.cells.empty())
        return {};
    std::string out = Redraw(t.shown, {}, t.start, t.width);
    Forget(t);
    return out;
}

}  // namespace

std::string ShowLine(TerminalLine& t)
{
    std::string out;
    if (t.shown.cells.empty()) {
        if (t.line.text.empty())
            return CursorShape(t);
        // After output that filled its row the line starts on the next one.
        if (t.output.column >= t.width) {
            out += "\r\n";
            t.output.column = 0;
            t.output.wrappedRows = 0;
        }
        t.start = t.output.column;
        t.startRows = t.output.wrappedRows;
        t.cellOf.clear();
    }
    if (t.cellOf.empty())
        t.cellOf = {0};  // nothing of the line is known to stand
    // Only what follows the first changed character is laid out again and
    // compared with the screen, so that a key costs what it changes.
    const std::size_t wasSize = t.shown.cells.size();
    const std::size_t wasCursor = t.shown.cursor;
    const std::size_t from = std::min({t.line.changedFrom, t.line.text.size(), t.cellOf.size() - 1});
    const std::size_t base = t.cellOf[from];
    const std::string wasTail = t.shown.cells.substr(base);
    ShowCellsFrom(t.shown, t.cellOf, t.line.text, from, t.start, t.width);
    t.shown.cursor = t.cellOf[t.line.cursor];
    t.line.changedFrom = kNoChange;
    const std::size_t common = base + CommonPrefix(wasTail, std::string_view(t.shown.cells).substr(base));
    out += RedrawFrom(wasSize, wasCursor, t.shown, common, t.start, t.width);
    if (t.shown.cells.empty())
        Forget(t);
    return out + CursorShape(t);
}

std::string ShowOutput(TerminalLine& t, std::string_view output)
{
    std::string out = Hide(t);
    out += output;
    t.output = ColumnAfter(t.output, output, t.width);
    return out + ShowLine(t);
}

std::string EndLine(TerminalLine& t, std::string_view ending)
{
    t.line.cursor = t.line.text.size();
    std::string out = ShowLine(t);
    out += ending;
    // The drawing leaves the cursor after the line, on the next row when the
    // line ends at a row's end.
    if (!t.shown.cells.empty()) {
        const std::size_t end = t.start + t.shown.cells.size();
        t.output.column = end % t.width;
        t.output.wrappedRows = t.startRows + end / t.width;
    }
    t.output = ColumnAfter(t.output, ending, t.width);
    Forget(t);
    return out;
}

// The line taken away from a terminal that has rewrapped its rows at the
// new width: the row the line starts on, with the output before it, was
// one line with the line's rows, so that the cursor now stands at the same
// place of it counted in rows of `width`, and the line's first cell too.
std::string TakeAwayRewrapped(TerminalLine& t, std::size_t width)
{
    std::string out;
    const std::size_t start = t.startRows * t.width + t.start;
    const std::size_t cursor = start + t.shown.cursor;
    if (cursor % width == 0 && t.shown.cursor == t.shown.cells.size()) {
        // A cursor after the line's last cell, which ends a row at the new
        // width, stands at the start of the next row or waits at the end of
        // this one, as the terminal has it; a blank written and stepped
        // back over takes it to the start of the next row either way.
        out += " \b";
    }
    const std::size_t up = cursor / width - start / width;
    if (up > 0)
        out += "\x1b[" + std::to_string(up) + "A";
    t.output.column = start % width;
    t.output.wrappedRows = start / width;
    out += "\x1b[" + std::to_string(t.output.column + 1) + "G\x1b[J";
    return out;
}

// Where a terminal that rewraps its rows leaves the cursor after the output:
// at its place in the output's line, counted in rows of the new width.
OutputColumn Rewrapped(OutputColumn at, std::size_t oldWidth, std::size_t width)
{
    const std::size_t place = at.wrappedRows * oldWidth + at.column;
    at.column = place % width;
    at.wrappedRows = place / width;
    return at;
}

std::string Resize(TerminalLine& t, std::size_t width)
{
    std::string out;
    if (!t.shown.cells.empty() && t.rewraps) {
        out = TakeAwayRewrapped(t, width);
        Forget(t);
    } else if (!t.shown.cells.empty()) {
        // The rows stay as they were, cut at the new width: the line is
        // taken away from its start, or from the row after it when its start
        // is cut off, and drawn again.
        std::size_t rows = (t.start + t.shown.cursor) / t.width;
        std::size_t up = t.start < width ? rows : (rows > 0 ? rows - 1 : 0);
        if (up > 0)
            out += "\x1b[" + std::to_string(up) + "A";
        if (t.start < width) {
            out += "\x1b[" + std::to_string(t.start + 1) + "G\x1b[J";
            t.output.column = t.start;
        } else if (rows > 0) {
            out += "\r\x1b[J";
            t.output.column = 0;
        } else {
            t.output.column = width;
        }
        Forget(t);
    } else if (t.rewraps) {
        t.output = Rewrapped(t.output, t.width, width);
    } else if (t.output.column > width) {
        // A column past the new width is held in the last one.
        t.output.column = width;
    }
    t.width = width;
    return out + ShowLine(t);
}

std::string RestoreCursor(const TerminalLine& t)
{
    return t.overwriteShown ? kOwnCursor : "";
}
