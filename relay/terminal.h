// The user's terminal, which the relay holds in raw input mode while the
// program runs and gives back as it found it.
#pragma once

#include <sys/ioctl.h>
#include <termios.h>

// Saves the terminal's setting and makes its input raw. False, and nothing
// changed, when the descriptor is not a terminal.
bool EnterRawMode(int fd);

// After a stop: raw again, from the setting saved before it or, when the
// setting was put back for the stop, from the terminal as it now is.
bool ResumeRawMode(int fd);

// Puts the saved setting back; does nothing when there is none.
void LeaveRawMode();

// The setting saved by EnterRawMode, or nullptr.
const termios* SavedTerminal();

// The size of the user's window, from standard input or standard output.
bool UserWindowSize(winsize& size);

// Whether the user's terminal rewraps the rows of a wrapped line at a new
// width (tmux, VTE and most others) or keeps them, cut (xterm, the Linux
// console), as far as the environment it gives its programs tells.
bool TerminalRewrapsRows();
