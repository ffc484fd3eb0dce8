// Runs a program on a pseudo-terminal, as a person at a console would: the
// test sees what the program shows before anything is typed, then types.
//
// By default the terminal neither echoes nor rewrites output (no LF to CR
// LF), so what is read are the program's own bytes; a program that sets
// the terminal up itself, as the relay does, gets it as a terminal window
// starts. Its standard error is the same terminal.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "fd.h"
#include "process.h"

namespace harness {

struct TerminalOptions {
    unsigned short rows = 25;
    unsigned short cols = 80;
    // False: echo on, and LF written as CR LF, as in a new terminal window.
    bool programsOwnBytes = true;
};

class TerminalSession {
public:
    // Throws std::runtime_error when no terminal can be had.
    explicit TerminalSession(const std::vector<std::string>& argv, TerminalOptions options = {});
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Appends to `shown` what arrives until `awaited` stands in it at `from`
    // or after, and tells whether it does; false too once the program has
    // closed the terminal or `limit` has passed.
    bool Await(std::string& shown, std::string_view awaited, std::size_t from, std::chrono::milliseconds limit);

    // What arrives until `awaited` has been seen (at the end of or anywhere in
    // the bytes read by this call) or `limit` has passed, whichever is first.
    std::string ReadUntil(std::string_view awaited, std::chrono::milliseconds limit);

    // Appends to `into` what arrives within `wait`; false once the program
    // has closed the terminal.
    bool ReadSome(std::string& into, std::chrono::milliseconds wait);

    // Types the bytes as keys; "\n" is Enter.
    void Type(std::string_view keys);

    // The window made another size, as a person drags it.
    void Resize(unsigned short rows, unsigned short cols);

    // The program's process, a process group and session of its own.
    pid_t Pid() const { return pid_; }

    // What arrives until the program has ended and the terminal is closed
    // (or, where a child of the program keeps it open, shows nothing more),
    // and how the program ended; killed, with timedOut set, once `limit`
    // has passed.
    RunResult Finish(std::chrono::milliseconds limit = std::chrono::seconds(30));

    // True when the terminal's settings are those it had before the program
    // started.
    bool SettingsAsAtStart() const;

private:
    bool ReadSome(std::string& into, std::chrono::steady_clock::time_point deadline);

    UniqueFd master_;
    pid_t pid_ = -1;
    bool closed_ = false;
    termios atStart_{};
};

}  // namespace harness
