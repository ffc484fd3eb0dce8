// Runs a program on a pseudo-terminal, as a person at a console would: the
// test sees what the program shows before anything is typed, then types.
//
// The terminal neither echoes nor rewrites output (no LF to CR LF), so what
// Read returns are the program's own bytes. Its standard error is the same
// terminal.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "fd.h"
#include "process.h"

namespace harness {

class TerminalSession {
public:
    // Throws std::runtime_error when no terminal can be had.
    explicit TerminalSession(const std::vector<std::string>& argv);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // What arrives until `awaited` has been seen (at the end of or anywhere in
    // the bytes read by this call) or `limit` has passed, whichever is first.
    std::string ReadUntil(std::string_view awaited, std::chrono::milliseconds limit);

    // Types the bytes as keys; "\n" is Enter.
    void Type(std::string_view keys);

    // What arrives until the program has ended and closed the terminal, and
    // how it ended; killed, with timedOut set, once `limit` has passed.
    RunResult Finish(std::chrono::milliseconds limit = std::chrono::seconds(30));

private:
    // Appends to `into` what arrives within the time left; false once the
    // terminal has been closed by the program.
    bool ReadSome(std::string& into, std::chrono::steady_clock::time_point deadline);

    UniqueFd master_;
    pid_t pid_ = -1;
    bool closed_ = false;
};

}  // namespace harness
