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
};

// Starts argv[0], looked up on PATH, as the leader of a new session whose
// controlling terminal is the slave side of a new pseudo-terminal, on which
// it gets standard input, output and error. The slave is in cooked mode and
// passes output bytes unchanged; it echoes only when `echo` is set. The
// user's keys for erase, kill and interrupt are taken from `user` when there
// is one. When the program cannot be started the child writes why and ends
// with 127 (not found) or 126. False with errno set when no pseudo-terminal
// or process can be had.
bool StartOnPty(char* const argv[], const termios* user, bool echo, const winsize* size, ProgramPty& started);
