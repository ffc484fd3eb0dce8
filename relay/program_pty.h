// Starting the program on a pseudo-terminal of its own, so that it sees a
// character device and behaves as it does in a console window.
#pragma once

#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>

struct ProgramPty {
    int master = -1;
    pid_t pid = -1;
    char eofChar = 4;  // what ends the program's input at the start of a line
    int errors = -1;   // with errorApart: the pipe that carries its standard error
};

enum class Start {
    Running,
    NotStarted,  // the program could not be run; errno says why
    NoTerminal,  // no pseudo-terminal or process could be had; errno says why
};

// Starts argv[0], looked up on PATH, as the leader of a new session whose
// controlling terminal is the slave side of a new pseudo-terminal, on which
// it gets standard input, output and error. The slave is in cooked mode,
// without echo (the relay shows the line itself), and passes output bytes
// unchanged; its only special keys are the end of input and, when there is
// a `user` terminal, its keys for interrupt and quit. With `errorApart` its
// standard error is a pipe of its own instead, read from `started.errors`.
// When the program cannot be run, nothing is written on the terminal: the
// child tells the relay why and ends.
Start StartOnPty(char* const argv[], const termios* user, const winsize* size, bool errorApart,
                 ProgramPty& started);

// The setting of the program's terminal as the program has left it.
bool ProgramSetting(const ProgramPty& program, termios& setting);
