// The line being edited on the user's terminal between the program's
// output: where it starts, what the screen shows of it, and the text that
// keeps the screen so as the line, the output and the window change. Each
// function gives the UTF-8 to write to the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "line_edit.h"
#include "line_draw.h"
#include "console_output.h"

struct TerminalLine {
    LineEdit line;
    ShownLine shown;            // what the screen shows; nothing before the first cell
    std::size_t start = 0;      // the column the line starts in, while it is shown
    std::size_t startRows = 0;  // the rows of output above it that wrapped into its first row
    OutputColumn output;        // where the output has left the cursor
    std::size_t width = 80;
    // At a new width the terminal rewraps the rows of a line that wrapped
    // (tmux, VTE) where others (xterm) leave each row as it was, cut.
    bool rewraps = false;
    // The window's rows, 0 when not known. A line that has scrolled its first
    // row off the window is drawn a window of it at a time, from the top of
    // the window, which the cursor keeps in view.
    std::size_t height = 0;
    std::size_t lowest = 0;  // the lowest row of the line drawn so far, counted from its first
    bool windowed = false;   // the window shows rows `top` to `top` + height - 1 of the line
    std::size_t top = 0;
    bool leadLost = false;            // that output was too long to keep
    bool overwriteShown = false;      // the cursor is a block, as in overwrite mode
    std::vector<std::size_t> cellOf;  // of the line shown: each character's first cell, then the end
    std::string lead;                 // the output since its last line feed: the line's first row before it
};

// Draws the line as it now stands.
std::string ShowLine(TerminalLine& t);

// The program's output (UTF-8) with the line taken away before it and drawn
// again after it, so that the output stands where it would without the line.
std::string ShowOutput(TerminalLine& t, std::string_view output);

// The line ended by Enter (or taken off by a control key `echo` shows, as
// "^C"): shown whole with the cursor at its end, then `ending`; the next
// line starts where that leaves the cursor.
std::string EndLine(TerminalLine& t, std::string_view ending);

// A new width of the window. The line is taken away from where it started
// and drawn again: on a terminal that does not rewrap its rows (xterm) that
// place stays where it was, rows up from the cursor as the old width gave
// them; on one that does (`rewraps`), the rows are counted at the new width.
std::string Resize(TerminalLine& t, std::size_t width);

// What puts the terminal's cursor back as it was before the first line.
std::string RestoreCursor(const TerminalLine& t);

// The cursor at the start of a line of its own: after the line being typed,
// shown whole, or after the output's unfinished row; nothing when it stands
// there already.
std::string LineEnd(TerminalLine& t);

// The screen has been another's (the relay was stopped) and its cursor
// stands at the start of a row: the output's unfinished row is written there
// again, then the line, for rows `width` cells wide.
std::string DrawAgain(TerminalLine& t, std::size_t width);
