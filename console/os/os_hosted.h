// The hosted side of the OS seam, for the native tests and fuzz targets that
// run whole programs inside their own process. Linked in place of
// console_os, it keeps the three standard handles in memory, and its OsExit
// returns to the caller of OsRunHosted instead of ending the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct HostedFiles {
    std::string_view input;
    // As a console or a terminal is: FlushOutput writes out at each prompt.
    bool outputIsDevice = false;
    // Standard output takes this many bytes; then each write fails with the
    // error number `outputFailure` (a pipe whose reader has gone, say).
    std::size_t outputRoom = SIZE_MAX;
    int outputFailure = 0;
    // What the run wrote, and whether a write met the end of the room.
    std::string out;
    std::string err;
    bool outputRefused = false;
};

// Runs `body` as a program's whole run over `files`, with `module` as the
// executable's file name, and gives its exit code: what `body` returned, or
// the code that OsExit was called with on the way. Not reentrant.
int OsRunHosted(int (*body)(), const std::string& module, HostedFiles& files);
