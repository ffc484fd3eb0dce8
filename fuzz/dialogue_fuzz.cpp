// Each program's whole dialogue on random standard input. The programs end
// through _Exit, so they run as child processes: the sanitized copies built
// beside this target. A run must end by itself, with exit code 0 or through
// its run-time error report, and with nothing else on standard error.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "shell_signals.h"
#include "tokens.h"

extern char** environ;

namespace {

constexpr auto kTimeout = std::chrono::seconds(4);
// Past this much output the reader goes away, as a pager that is quit.
constexpr std::size_t kOutputCap = 1 << 20;
constexpr int kBrokenPipe = EPIPE;

// Sanitizer findings get exit codes of their own: 1 is a program's report.
constexpr const char* kAsanOptions = "ASAN_OPTIONS=exitcode=86:detect_leaks=1";
constexpr const char* kUbsanOptions = "UBSAN_OPTIONS=exitcode=87:halt_on_error=1:print_stacktrace=1";

struct Run {
    std::string program;
    std::string out;
    std::string err;
    int status = 0;
    bool timedOut = false;
    bool outClosed = false;
};

std::string_view input;
Run run;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s: %s on %zu bytes of input\n--- stderr:\n%s\n--- stdout (last 300 bytes):\n%s\n",
                 run.program.c_str(), what, input.size(), run.err.c_str(),
                 run.out.substr(run.out.size() - std::min<std::size_t>(run.out.size(), 300)).c_str());
    std::abort();
}

bool Exists(const std::string& program)
{
    const std::string list = "," LABS_FUZZ_PROGRAMS ",";
    return list.find("," + program + ",") != std::string::npos;
}

// The first count of 1 or more that arraysort would accept, or 0.
std::int64_t CountOf(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::size_t i = 0;
    for (;;) {
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) <= ' ')
            ++i;
        if (i == bytes.size())
            return 0;
        std::size_t start = i;
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) > ' ' && i - start < kIntegerTokenMax)
            ++i;
        IntegerToken count = ConvertInteger(bytes.substr(start, i - start));
        if (!count.valid)
            return 0;
        if (count.value > 0)
            return count.value;
        i = bytes.find('\n', i);
        if (i == std::string_view::npos)
            return 0;
        ++i;
    }
}

void Drain(int& fd, std::string& into)
{
    char buffer[65536];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
        close(fd);
        fd = -1;
    }
}

void Start(const std::string& path)
{
    int in = memfd_create("stdin", MFD_CLOEXEC);
    if (in < 0 || write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size()) ||
        lseek(in, 0, SEEK_SET) != 0)
        std::abort();
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        std::abort();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    harness::GiveShellSignals(attr);

    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0 && std::strncmp(*e, "UBSAN_OPTIONS=", 14) != 0)
            env.push_back(*e);
    }
    env.push_back(const_cast<char*>(kAsanOptions));
    env.push_back(const_cast<char*>(kUbsanOptions));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};

    pid_t pid;
    if (posix_spawn(&pid, path.c_str(), &actions, &attr, argv, env.data()) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(in);
    close(out[1]);
    close(err[1]);

    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    int outFd = out[0], errFd = err[0];
    for (;;) {
        if (outFd >= 0 && run.out.size() > kOutputCap) {
            close(outFd);
            outFd = -1;
            run.outClosed = true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (outFd < 0 && errFd < 0) {
            if (waitpid(pid, &run.status, WNOHANG) == pid)
                return;
            usleep(1000);
            continue;
        }
        pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(left.count())) < 0)
            continue;
        if (outFd >= 0 && fds[0].revents != 0)
            Drain(outFd, run.out);
        if (errFd >= 0 && fds[1].revents != 0)
            Drain(errFd, run.err);
    }
    if (outFd >= 0)
        close(outFd);
    if (errFd >= 0)
        close(errFd);
    waitpid(pid, &run.status, 0);
}

// The exception report: three lines, the class name and its message.
bool IsExceptionReport(const std::string& err, std::string& message)
{
    static const std::regex report(
        "Exception (EInOutError|EOverflow|EInvalidOp|EZeroDivide) in module ([^\r\n]+) at [0-9A-F]{8}\\.\r\n"
        "([^\r\n]*)\\.\r\n\r\n");
    std::smatch m;
    if (!std::regex_match(err, m, report) || m[2] != run.program)
        return false;
    message = m[1].str() + ": " + m[3].str();
    return true;
}

void CheckExceptionReportProgram(bool reads)
{
    const int code = WEXITSTATUS(run.status);
    if (code == 0) {
        if (!run.err.empty())
            Fail("ended well, with something on standard error");
        return;
    }
    std::string message;
    if (code != 1 || !IsExceptionReport(run.err, message))
        Fail("ended neither well nor through the exception report");
    // Only a bad number, a number beyond the double range and the reader
    // gone can end these programs on a readable input.
    if (message == "EInOutError: I/O error 32" && run.outClosed)
        return;
    if (reads && (message == "EInOutError: Invalid numeric input" || message == "EOverflow: Floating point overflow"))
        return;
    Fail(("ended through an unexpected report, " + message).c_str());
}

void CheckRuntimeErrorLineProgram()
{
    const int code = WEXITSTATUS(run.status);
    if (!run.err.empty())
        Fail("wrote on standard error");
    if (code == 0)
        return;
    if (run.outClosed) {
        if (code != kBrokenPipe)
            Fail("a reader gone is not I/O error 32");
        return;
    }
    char line[40];
    std::snprintf(line, sizeof line, "Runtime error %3d at ", code);
    const std::size_t at = run.out.size() >= 31 ? run.out.size() - 31 : 0;
    static const std::regex address("[0-9A-F]{8}\r\n");
    if (run.out.compare(at, 21, line) != 0 ||
        !std::regex_match(run.out.substr(at + 21), address))
        Fail("failed without the runtime-error line of its exit code");
    // A bad count, no count before the end of input, a count too large.
    if (code != 106 && code != 100 && code != 201)
        Fail("ended through an unexpected runtime-error code");
}

}  // namespace

// The first byte picks the program (b, p, t, c for arcangle, a; any other
// byte by its value), the rest is its standard input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char* const programs[] = {"branchcalc", "pointzone", "tabulate", "arcangle", "arraysort"};
    if (size == 0)
        return 0;
    const std::size_t letter = std::string_view("bptca").find(static_cast<char>(data[0]));
    run = Run();
    run.program = programs[letter != std::string_view::npos ? letter : data[0] % 5];
    if (!Exists(run.program))
        return 0;
    input = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Large arrays are honest work, not faults; they take seconds.
    const bool arraysort = run.program == "arraysort";
    if (arraysort) {
        std::int64_t count = CountOf(input);
        if (count > (1 << 18) && count < (1 << 29))
            return 0;
    }

    Start(LABS_FUZZ_BIN "/" + run.program);
    if (run.timedOut)
        Fail("did not end");
    if (WIFSIGNALED(run.status))
        Fail(("killed by signal " + std::to_string(WTERMSIG(run.status))).c_str());
    if (WEXITSTATUS(run.status) == 86 || WEXITSTATUS(run.status) == 87)
        Fail("sanitizer finding");
    if (arraysort)
        CheckRuntimeErrorLineProgram();
    else
        CheckExceptionReportProgram(run.program == "branchcalc" || run.program == "pointzone");
    return 0;
}
