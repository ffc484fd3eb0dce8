// The line a console window lets the user edit before Enter hands it to the
// program, with the lines entered before it to recall and the console's
// function keys that copy from the line entered last. Pure: each key gives
// a new state.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "keys.h"

struct LineEdit {
    std::string text;                  // code page 866, Tab and Ctrl-Z included
    std::size_t cursor = 0;            // the characters before the cursor
    bool overwrite = false;            // Insert switches it for the rest of the line
    std::vector<std::string> history;  // the lines entered, the last at the end
    std::size_t recalled = 0;          // the history line shown; history.size() for none
    KeyName awaiting = KeyName::Text;  // F2 or F4 waiting for its character, else Text
    // The first character that may differ from the line as last drawn, so
    // that a drawing goes over the change only; kNoChange once drawn.
    std::size_t changedFrom = 0;
};

constexpr std::size_t kNoChange = static_cast<std::size_t>(-1);

struct Pressed {
    LineEdit line;
    bool entered = false;
    std::string sent;  // the line Enter gave, without its line end
};

// Text 'a' puts a in at the cursor (over the character there in overwrite
// mode); Left, Right, Home, End, Ctrl+Left and Ctrl+Right move the cursor
// (by words of characters other than blanks); Backspace and Delete take out
// the character before and at the cursor, Ctrl+Home and Ctrl+End all before
// and after it; Esc empties the line; Up and F5 show the line entered
// before the one shown, Down the one after it; F8 the one before that
// starts with what stands before the cursor. The line entered last is the
// template: F1 copies its character above the cursor, F3 the rest of it
// from there, F2 up to the next place of the character typed after it; F4
// deletes up to the next place of the character typed after it; F6 types
// Ctrl-Z. Enter gives the line and starts a new one, keeping the line for
// Up unless it is empty or the same as the last one kept. Control keys
// change nothing.
Pressed Press(LineEdit line, Key key);

// Text typed as one run, as a paste gives it: the same as its characters
// pressed one by one, in time linear in the line's length.
LineEdit TypeText(LineEdit line, std::string_view text);

// The line after one that Enter gave or a control key took off (as Ctrl-C
// does): empty, inserting, with `history` to recall and none of it shown.
LineEdit NextLine(std::vector<std::string> history);
