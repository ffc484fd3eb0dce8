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
    ShownLine shown;        // what the screen shows; nothing before the first cell
    std::size_t start = 0;  // the column the line starts in, while it is shown
    OutputColumn output;    // where the output has left the cursor
    std::size_t width = 80;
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

// A new width of the window. The line is drawn again from where it started,
// as a terminal that does not rewrap its rows (xterm) leaves that place
// where it was; one that rewraps them gets the line drawn again from a
// place that may be off.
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
