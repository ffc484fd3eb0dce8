#include "terminal_line.h"

#include <algorithm>

#include "cp866.h"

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
    t.windowed = false;
    t.lowest = 0;
}

std::string Hide(TerminalLine& t)
{
    if (t.shown.cells.empty())
        return {};
    // A line drawn a window at a time leaves the window to what comes next.
    std::string out = t.windowed ? "\x1b[H\x1b[J" : Redraw(t.shown, {}, t.start, t.width);
    if (t.windowed)
        t.output = {};
    Forget(t);
    return out;
}

std::string At(std::size_t row, std::size_t column)
{
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// Output that goes on without a line feed is kept this far, and no further
// is drawn again before a line taller than the window.
constexpr std::size_t kLeadMost = 4096;

void KeepLead(TerminalLine& t, std::string_view written)
{
    const std::size_t feed = written.rfind('\n');
    if (feed != std::string_view::npos) {
        t.lead.assign(written.substr(feed + 1));
        t.leadLost = false;
    } else if (!t.leadLost) {
        t.lead.append(written);
    }
    if (t.lead.size() > kLeadMost) {
        t.lead.clear();
        t.leadLost = true;
    }
}

// What the output shows on the line's first row before the line: the
// output since its last line feed, or the last row of it when it wrapped,
// as far as it is plain text whose cells can be counted.
std::string LeadsLastRow(const TerminalLine& t)
{
    if (t.leadLost)
        return {};
    if (t.startRows == 0)
        return t.lead;
    std::string row;
    std::size_t cell = 0;
    for (char c : t.lead) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return {};
        if ((byte & 0xC0) != 0x80)
            ++cell;
        if (cell > t.startRows * t.width)
            row += c;
    }
    return row;
}

// The rows of the line that the window shows, the cursor's row in them,
// drawn from the window's top over what it showed: each row's cells, the
// output before the line on its first row, blanks after the line's end.
std::string DrawWindow(TerminalLine& t)
{
    const std::size_t width = t.width;
    const std::size_t cursorRow = (t.start + t.shown.cursor) / width;
    if (cursorRow < t.top)
        t.top = cursorRow;
    else if (cursorRow >= t.top + t.height)
        t.top = cursorRow + 1 - t.height;
    std::string out;
    for (std::size_t r = 0; r < t.height; ++r) {
        const std::size_t row = t.top + r;
        out += At(r, 0);
        std::size_t from = row * width;  // places, from the line's first row
        if (row == 0) {
            out += LeadsLastRow(t);
            out += "\x1b[" + std::to_string(t.start + 1) + "G";
            from = t.start;
        }
        const std::size_t end = std::min((row + 1) * width, t.start + t.shown.cells.size());
        if (end > from)
            out += Cp866ToUtf8(t.shown.cells.substr(from - t.start, end - from));
        if (end < (row + 1) * width)
            out += "\x1b[K";
    }
    out += At(cursorRow - t.top, (t.start + t.shown.cursor) % width);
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
            t.lead.clear();
            t.leadLost = false;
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
    const std::size_t extent = std::max(wasSize, t.shown.cells.size());
    // Rows above the window's top are out of the cursor's reach: once a
    // change or the cursor goes there, the line is drawn a window at a time.
    // The writing, which scrolls the window as it goes down, is to start in
    // view, and the cursor to end in view of the window it leaves.
    // A place at the start of a row is reached from the cell before it.
    const auto reached = [&t](std::size_t cell) {
        const std::size_t place = t.start + cell;
        return (place % t.width == 0 && cell > 0 ? place - 1 : place) / t.width;
    };
    const bool writes = common < extent;
    const std::size_t cursorRow = (t.start + t.shown.cursor) / t.width;
    const std::size_t lowest = std::max({t.lowest, writes ? (t.start + extent - 1) / t.width : 0, cursorRow});
    const auto topOf = [&t](std::size_t row) { return row + 1 > t.height ? row + 1 - t.height : 0; };
    if (t.height > 1 && !t.windowed &&
        ((writes && reached(common) < topOf(t.lowest)) || reached(t.shown.cursor) < topOf(lowest))) {
        t.windowed = true;
        t.top = topOf(lowest);
    }
    if (t.windowed) {
        out += DrawWindow(t);
    } else {
        out += RedrawFrom(wasSize, wasCursor, t.shown, common, t.start, t.width);
        t.lowest = lowest;
    }
    if (t.shown.cells.empty())
        Forget(t);
    return out + CursorShape(t);
}

std::string ShowOutput(TerminalLine& t, std::string_view output)
{
    std::string out = Hide(t);
    out += output;
    KeepLead(t, output);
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
    KeepLead(t, Cp866ToUtf8(t.shown.cells));
    KeepLead(t, ending);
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
    if (!t.shown.cells.empty() && t.height > 1 && (t.windowed || t.lowest + 1 > t.height)) {
        // A line whose first row is off the window is drawn again from the
        // window's top, as after output.
        out = "\x1b[H\x1b[J";
        t.output = {};
        t.lead.clear();
        t.leadLost = false;
        Forget(t);
    } else if (!t.shown.cells.empty() && t.rewraps) {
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

std::string LineEnd(TerminalLine& t)
{
    if (!t.shown.cells.empty())
        return EndLine(t, "\r\n");
    if (t.output.column == 0)
        return {};
    t.output.column = 0;
    t.lead.clear();
    return "\r\n";
}

std::string DrawAgain(TerminalLine& t, std::size_t width)
{
    Forget(t);
    if (width >= 2)
        t.width = width;
    // Whatever another left after the cursor goes; the cursor's own shape
    // is the terminal's until the line sets it.
    std::string out = "\r\x1b[J" + t.lead;
    t.output = ColumnAfter({}, t.lead, t.width);
    t.overwriteShown = false;
    return out + ShowLine(t);
}
