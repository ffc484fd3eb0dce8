// The relay's own output, written without ever blocking the loop, so that
// it stays free to act on a signal however slowly, or never, the reader
// reads; and the standard descriptors held, so that none of the relay's own
// takes their numbers.
#pragma once

#include <string>

struct Outlet {
    int fd = -1;          // written to: a description of the relay's own where one could be had
    int shared = -1;      // the descriptor whose flags were made non-blocking and are to be put back
    int sharedFlags = 0;  // its flags as found
    std::string queued;   // not yet taken by the descriptor
    int failure = 0;      // the errno of a failed write; nothing more is written
};

// Descriptors 0, 1 and 2 that are closed get /dev/null, opened the other way
// round, so that a read or write there still fails as on a closed one and no
// pipe or terminal of the relay's takes their place.
void HoldStandardDescriptors();

// True when `fd` is open for reading.
bool OpenForReading(int fd);

// `fd` set up for writes that never block. A terminal, pipe or device is
// opened again as a description of the relay's own, made non-blocking, as
// the one it shares with the shell or the other side of the pipe must stay
// as it is; what cannot be opened again (a socket) is made non-blocking
// until GiveBack; a file is written as it is, as it never waits for a reader.
Outlet OpenOutlet(int fd);

// Writes what the descriptor takes now. False once a write has failed.
bool Flush(Outlet& outlet);

// The flags of a shared descriptor as found, while the relay is stopped and
// at its end; TakeAgain makes it non-blocking again.
void GiveBack(Outlet& outlet);
void TakeAgain(Outlet& outlet);
