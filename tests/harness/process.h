// Runs a program to its end with given standard input and captures what it
// writes, so that a test compares bytes and never hangs.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace harness {

enum class StdinSource {
    Bytes,   // a pipe carrying RunProgram's stdinBytes, closed after them
    File,    // opened from RunOptions::stdinPath
    Closed,  // descriptor 0 not open at all
};

enum class StdoutSink {
    Captured,           // a pipe read into RunResult::out
    File,               // opened for writing from RunOptions::stdoutPath, as /dev/full
    TemporaryFile,      // a disk file of the run's own, removed when it ends
    PipeWithoutReader,  // a pipe whose reading end is closed before the start
    Closed,             // descriptor 1 not open at all
};

struct RunOptions {
    StdinSource stdinSource = StdinSource::Bytes;
    std::string stdinPath;
    StdoutSink stdoutSink = StdoutSink::Captured;
    std::string stdoutPath;
    // Past this many bytes of captured output the reading end is closed,
    // as by a pager that is quit; 0 for no cap.
    std::size_t stdoutCap = 0;
    // The most bytes the program may write to a file (RLIMIT_FSIZE); 0 for
    // the limit of the test process.
    std::uint64_t fileSizeLimit = 0;
    // "NAME=value" entries put in the program's environment in place of
    // those of the same name.
    std::vector<std::string> environment;
    std::chrono::milliseconds timeout{30000};
};

struct RunResult {
    std::string out;
    std::string err;
    int exitCode = -1;  // meaningful only when neither signaled nor timedOut
    bool signaled = false;
    int signal = 0;
    bool timedOut = false;      // killed once the timeout had passed
    bool stdoutCapped = false;  // the reader went away at RunOptions::stdoutCap
    long peakRssKb = 0;         // the program's peak resident memory
};

// argv[0] is looked up in PATH when it has no slash. Throws
// std::runtime_error when the program cannot be started.
RunResult RunProgram(const std::vector<std::string>& argv, const std::string& stdinBytes,
                     const RunOptions& options = {});

// "exit code 1", "killed by signal 11", "timed out": for failure messages.
std::string DescribeEnd(const RunResult& result);

}  // namespace harness
