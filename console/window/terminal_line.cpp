#include "terminal_line.h"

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

std::string Hide(TerminalLine& t)
{
    if (t.shown.cells.empty())
        return {};
    std::string out = Redraw(t.shown, {}, t.start, t.width);
    t.shown = {};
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
        }
        t.start = t.output.column;
    }
    ShownLine now = ::ShowLine(t.line, t.start, t.width);
    out += Redraw(t.shown, now, t.start, t.width);
    t.shown = now;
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
    if (!t.shown.cells.empty())
        t.output.column = (t.start + t.shown.cells.size()) % t.width;
    t.output = ColumnAfter(t.output, ending, t.width);
    t.shown = {};
    return out;
}

std::string Resize(TerminalLine& t, std::size_t width)
{
    std::string out;
    if (!t.shown.cells.empty()) {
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
        t.shown = {};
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
