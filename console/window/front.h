// What a front does between a terminal and a program, as one state that
// takes the terminal's bytes, the program's output, the time and the
// window's width, and gives back what to write where, in order: the line
// edited as a console window edits it and drawn on the terminal, the lines
// for the program's input, and its output shown as a console window shows
// it. It makes no system call and reads no clock.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "keys.h"
#include "terminal_line.h"

enum class PieceKind {
    Screen = 1,      // UTF-8 for the terminal
    Program = 2,     // code page 866 for the program's standard input
    Interrupt = 3,   // the interrupt or quit key: its control character
    EndOfInput = 4,  // the program's input has ended
};

struct Piece {
    PieceKind kind;
    std::string bytes;
};

// The special characters of the program's terminal, -1 for one disabled.
struct ProgramSetting {
    int interrupt = '\x03';
    int quit = '\x1c';
    int endOfFile = '\x04';
    bool canonical = true;  // false: the program reads key by key, unedited
};

struct Front {
    // Keys wait, unshown, for the program's read, which edits one line.
    bool holdUntilRead = false;
    // The program's input is a terminal of its own: lines end with LF, and
    // the special characters go to it, for it to act on.
    bool programTerminal = false;
    // The terminal is a person's: its keys are edited into lines. Off, its
    // bytes go to the program as they come (a pipe into the relay).
    bool editing = true;
    ProgramSetting setting;
    TerminalLine typed;
    KeyReader reader;
    std::string carried;        // the start of a UTF-8 character cut off by the last read
    std::deque<Key> held;       // with holdUntilRead: the keys not yet read
    bool reading = false;       // with holdUntilRead: the program waits in a read
    bool afterCr = false;       // of the output
    bool atLineStart = true;    // of the program's input
    std::size_t lineBytes = 0;  // on the program's terminal, since its last line end or piece
    // The last key edited was Esc: the line as it stood before it, which
    // TakeBackEscape gives back.
    bool escapeLast = false;
    LineEdit beforeEscape;
    std::deque<Piece> pieces;
};

// A front for a terminal `width` columns wide. Without a terminal of the
// program's own, only Ctrl+C is special: it interrupts, and a line goes
// with CR LF as a console read gives it.
Front MakeFront(std::size_t width, bool holdUntilRead, bool programTerminal);

// The terminal's bytes (UTF-8) at `nowMs`.
void TakeInput(Front& front, std::string_view utf8, double nowMs);

// `nowMs` has come with no byte since the last.
void TakeTime(Front& front, double nowMs);

// When TakeTime is due, -1 when nothing waits for it.
double TimeDue(const Front& front);

// The program's output on its standard output (stream 1) or error (2).
void TakeOutput(Front& front, std::string_view cp866, int stream);

// The front's own UTF-8, shown as output is.
void TakeShown(Front& front, std::string_view utf8);

void TakeWidth(Front& front, std::size_t width);

// With holdUntilRead: the program waits in a read.
void TakeRead(Front& front);

// The Esc that was the last key is taken back: the line is again exactly
// as before it (text, cursor, overwrite, the line recalled) and drawn so.
// An Esc not yet edited (a lone ESC waiting for its time, or held for the
// program's read) is dropped. After any other last key, nothing.
void TakeBackEscape(Front& front);

// The terminal's input has ended: the line as it stands goes, then the end.
void TakeEndOfInput(Front& front);

// What the terminal needs before the front leaves it: its own cursor again.
void TakeLeave(Front& front);

// The cursor at the start of a line of its own, after the line being typed
// or the output's unfinished row.
void TakeLineEnd(Front& front);

// The terminal is the front's again after another has used it (a stop),
// `width` columns wide: the output's unfinished row and the line drawn again
// from the start of the row the cursor is on.
void TakeBack(Front& front, std::size_t width);
