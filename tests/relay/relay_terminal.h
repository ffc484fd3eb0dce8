// The relay started as a user would start it, on a terminal of the test's
// own, for the relay's tests.
#pragma once

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "harness/terminal.h"

namespace relay_test {

inline const std::string kBin = LABS_BIN_DIR;
inline const std::string kRelay = kBin + "/cp866tty";
inline const std::string kBranchcalc = kBin + "/branchcalc";

// Only a guard against a hang; nothing here depends on how fast it runs.
constexpr auto kPatience = std::chrono::seconds(30);

inline std::vector<std::string> Relayed(std::vector<std::string> program)
{
    program.insert(program.begin(), kRelay);
    return program;
}

inline std::vector<std::string> Shell(const std::string& script)
{
    return Relayed({"/bin/sh", "-c", script});
}

// How a run ended, as a shell tells it apart: "exit 3", "signal 2" (the
// relay ends by the signal that ended the program), "timed out".
inline std::string Ending(const harness::RunResult& end)
{
    if (end.timedOut)
        return "timed out";
    return end.signaled ? "signal " + std::to_string(end.signal) : "exit " + std::to_string(end.exitCode);
}

inline std::string BySignal(int signal)
{
    return "signal " + std::to_string(signal);
}

// The relay on a pseudo-terminal of the test's, as in a terminal window,
// with all it has shown so far in `screen`.
struct Terminal {
    harness::TerminalSession session;
    pid_t relay;
    std::string screen;

    Terminal(const std::vector<std::string>& args, unsigned short rows = 24, unsigned short cols = 80)
        : session(args, {.rows = rows, .cols = cols, .programsOwnBytes = false}), relay(session.Pid())
    {
    }

    // True once `text` has been shown (at `from` or after it); what came
    // before it is kept too.
    bool Shows(const std::string& text, std::size_t from = 0)
    {
        return session.Await(screen, text, from, kPatience);
    }

    // Takes in what arrives within `wait`; false at the end of the output.
    bool ReadSome(std::chrono::milliseconds wait) { return session.ReadSome(screen, wait); }

    void Type(const std::string& keys) { session.Type(keys); }

    void Resize(unsigned short rows, unsigned short cols) { session.Resize(rows, cols); }

    // How the relay ends, as Ending tells it.
    std::string Ended()
    {
        const harness::RunResult end = session.Finish(kPatience);
        screen += end.out;
        return Ending(end);
    }

    // The relay's exit code, -1 if it does not end or ends by a signal.
    int ExitCode()
    {
        const std::string end = Ended();
        return end.rfind("exit ", 0) == 0 ? std::stoi(end.substr(5)) : -1;
    }

    bool Restored() const { return session.SettingsAsAtStart(); }
};

inline const char* const kBanner = "   |               ЛАБОРАТОРНАЯ  N 3 (2)                   |";
inline const char* const kPrompt = "Введите X = ";
inline const char* const kMore = "   Продолжим тестирование? Y/N ";

}  // namespace relay_test
