// The line a console window lets the user edit before Enter hands it to the
// program, with the lines entered before it to recall. Pure: each key gives
// a new state.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "line_keys.h"

struct LineEdit {
    std::string text;                  // code page 866, Tab and Ctrl-Z included
    std::size_t cursor = 0;            // the characters before the cursor
    bool overwrite = false;            // Insert switches it for the rest of the line
    std::vector<std::string> history;  // the lines entered, the last at the end
    std::size_t recalled = 0;          // the history line shown; history.size() for none
};

struct Pressed {
    LineEdit line;
    bool entered = false;
    std::string sent;  // the line Enter gave, without its line end
};

// Text 'a' puts a in at the cursor (over the character there in overwrite
// mode); Left, Right, Home, End, Ctrl+Left and Ctrl+Right move the cursor
// (by words of characters other than blanks); Backspace and Delete take out
// the character before and at the cursor; Esc empties the line; Up shows the
// line entered before the one shown, Down the one after it. Enter gives the
// line and starts a new one, keeping the line for Up unless it is empty or
// the same as the last one kept. Control keys change nothing.
Pressed Press(LineEdit line, Key key);

// The line after one that Enter gave or a control key took off (as Ctrl-C
// does): empty, inserting, with `history` to recall and none of it shown.
LineEdit NextLine(std::vector<std::string> history);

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
