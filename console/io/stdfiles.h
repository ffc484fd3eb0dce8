// The buffered standard files under the dialogue operations: 128 bytes each
// way, over the raw handles of the OS seam. Standard output is opened at the
// first write, standard input at the first read. A failed read or write is
// recorded in the I/O result and never ends the program here: the checks of
// the layers above do that. Private to the console layer: the programs use
// the dialogue operations.
#pragma once

#include <cstddef>

// The I/O result: 0 until a read or write fails, then the code of the last
// failure (one of the layer's own in io_result.h, such as 106 for a bad
// number token, or the system's error number).
extern int InOutRes;

// Appends bytes to standard output; a full buffer is written out and
// filling goes on with the rest.
void PutBytes(const char* bytes, std::size_t size);

// Where the next `size` bytes of standard output may be written in place,
// or null when the buffer has no room for them all. TakeOutput(used) then
// counts the first `used` of them (at most `size`) as written.
char* OutputRoom(std::size_t size);
void TakeOutput(std::size_t used);

// Writes the buffered bytes out only when standard output is a character
// device; for a file or a pipe they wait until the buffer is full. This is
// the dialogue's FlushOutput.
void FlushToDevice();

// Writes the buffered bytes out whatever standard output is (before a
// failure report and at the end). Returns 0 or the failure's code, and also
// records a failure in InOutRes.
int WritePending();

// The next input byte without taking it, or -1 at the end of input (no
// more bytes, a closed pipe, a Ctrl-Z, a failed read). The end is final.
int PeekByte();

// Takes the byte PeekByte showed.
void TakeByte();

// Whether the end of input has been met; once it has, it always will.
bool EndOfInput();

// The raw byte source and sink under the two buffers. The programs always
// use the standard handles; tests put their own in with ResetStandardFiles,
// which also empties both buffers and clears the I/O result and the end of
// input. A null isDevice asks the system.
struct StdFileHooks {
    int (*read)(char* buffer, std::size_t size, std::size_t& got);
    int (*write)(const char* bytes, std::size_t size);
    bool (*isDevice)();
};
void ResetStandardFiles(const StdFileHooks& hooks);

// The same on the standard handles, as at the start of a process.
void ResetStandardFiles();
