// Runs a program to its end with given standard input and captures what it
// writes, so that a test compares bytes and never hangs.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace harness {

enum class StdinSource {
    Bytes,   // a pipe carrying RunProgram's stdinBytes, closed after them
    File,    // opened from RunOptions::stdinPath
    Closed,  // descriptor 0 not open at all
};

struct RunOptions {
    StdinSource stdinSource = StdinSource::Bytes;
    std::string stdinPath;
    // Empty: standard output is a pipe and lands in RunResult::out.
    // Otherwise it is opened for writing, as /dev/full to provoke a full disk.
    std::string stdoutPath;
    std::chrono::milliseconds timeout{30000};
};

struct RunResult {
    std::string out;
    std::string err;
    int exitCode = -1;  // meaningful only when neither signaled nor timedOut
    bool signaled = false;
    int signal = 0;
    bool timedOut = false;  // killed once the timeout had passed
};

// argv[0] is looked up in PATH when it has no slash. Throws
// std::runtime_error when the program cannot be started.
RunResult RunProgram(const std::vector<std::string>& argv, const std::string& stdinBytes,
                     const RunOptions& options = {});

// "exit code 1", "killed by signal 11", "timed out": for failure messages.
std::string DescribeEnd(const RunResult& result);

}  // namespace harness
