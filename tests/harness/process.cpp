#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "fd.h"
#include "shell_signals.h"

extern char** environ;

namespace harness {

namespace {

[[noreturn]] void Fail(const std::string& what, int error)
{
    throw std::runtime_error(what + ": " + std::strerror(error));
}

// Pipe ends are kept above 2: should the test process itself run with a
// standard descriptor closed, a pipe end landing on 0, 1 or 2 would be
// clobbered by the child's own redirections.
UniqueFd Above2(int fd)
{
    if (fd > 2)
        return UniqueFd(fd);
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    int error = errno;
    ::close(fd);
    if (moved < 0)
        Fail("fcntl", error);
    return UniqueFd(moved);
}

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

Pipe MakePipe()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        Fail("pipe2", errno);
    Pipe p;
    p.read = Above2(fds[0]);
    p.write = Above2(fds[1]);
    return p;
}

void SetNonBlocking(int fd)
{
    int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// A child that has gone must show as EPIPE on our write, not kill us.
void IgnoreSigpipe()
{
    static const bool done = [] {
        ::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)done;
}

// An unnamed disk file: removed at once, it lives while a descriptor does.
UniqueFd TemporaryFile()
{
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/run-XXXXXX";
    int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        Fail("mkostemp", errno);
    ::unlink(path.c_str());
    return Above2(fd);
}

// The child inherits the file-size limit of the moment of its start; the
// test process has its own back right after, and writes nothing between.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes)
    {
        if (bytes == 0 || ::getrlimit(RLIMIT_FSIZE, &saved_) != 0)
            return;
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(bytes);
        if (saved_.rlim_max != RLIM_INFINITY && lowered.rlim_cur > saved_.rlim_max)
            lowered.rlim_cur = saved_.rlim_max;
        if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0)
            Fail("setrlimit", errno);
        set_ = true;
    }
    ~FileSizeLimit()
    {
        if (set_)
            ::setrlimit(RLIMIT_FSIZE, &saved_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    bool set_ = false;
};

struct SpawnSetup {
    SpawnSetup()
    {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attr);
    }
    ~SpawnSetup()
    {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
};

// The test process's environment with `replacements` put in.
std::vector<std::string> Environment(const std::vector<std::string>& replacements)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view entry = *e;
        bool replaced = false;
        for (const std::string& r : replacements)
            replaced = replaced || entry.substr(0, entry.find('=') + 1) == r.substr(0, r.find('=') + 1);
        if (!replaced)
            env.emplace_back(entry);
    }
    env.insert(env.end(), replacements.begin(), replacements.end());
    return env;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, SpawnSetup& setup)
{
    // The child gets the signals a shell would give it, and a process group
    // of its own so that a timeout also ends whatever an emulator started.
    ::posix_spawnattr_setpgroup(&setup.attr, 0);
    GiveShellSignals(setup.attr, POSIX_SPAWN_SETPGROUP);

    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> env = Environment(environment);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    int error = ::posix_spawnp(&pid, args[0], &setup.actions, &setup.attr, args.data(), envp.data());
    if (error != 0)
        Fail("cannot start " + argv[0], error);
    return pid;
}

// Between its fork and its exec a child holds a copy of every descriptor of
// the test process, close-on-exec or not. A pipe made by another thread in
// that time would then have a reader for a while, and a program meant to
// write to a pipe nobody reads could write into it. So pipes are made and
// the child started under one lock; the spawn returns after the exec.
std::mutex& SpawnLock()
{
    static std::mutex lock;
    return lock;
}

void Collect(UniqueFd& fd, std::string& into)
{
    char buffer[65536];
    ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        fd.Reset();
    }
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& argv, const std::string& stdinBytes, const RunOptions& options)
{
    if (argv.empty())
        throw std::invalid_argument("RunProgram: empty argv");
    IgnoreSigpipe();

    std::unique_lock<std::mutex> spawning(SpawnLock());
    SpawnSetup setup;
    Pipe in;
    Pipe out;
    Pipe err = MakePipe();
    UniqueFd file;
    auto* actions = &setup.actions;

    switch (options.stdinSource) {
    case StdinSource::Bytes:
        in = MakePipe();
        ::posix_spawn_file_actions_adddup2(actions, in.read.Get(), 0);
        break;
    case StdinSource::File:
        ::posix_spawn_file_actions_addopen(actions, 0, options.stdinPath.c_str(), O_RDONLY, 0);
        break;
    case StdinSource::Closed:
        ::posix_spawn_file_actions_addclose(actions, 0);
        break;
    }
    switch (options.stdoutSink) {
    case StdoutSink::Captured:
        out = MakePipe();
        ::posix_spawn_file_actions_adddup2(actions, out.write.Get(), 1);
        break;
    case StdoutSink::File:
        ::posix_spawn_file_actions_addopen(actions, 1, options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                           0644);
        break;
    case StdoutSink::TemporaryFile:
        file = TemporaryFile();
        ::posix_spawn_file_actions_adddup2(actions, file.Get(), 1);
        break;
    case StdoutSink::PipeWithoutReader:
        out = MakePipe();
        out.read.Reset();
        ::posix_spawn_file_actions_adddup2(actions, out.write.Get(), 1);
        break;
    case StdoutSink::Closed:
        ::posix_spawn_file_actions_addclose(actions, 1);
        break;
    }
    ::posix_spawn_file_actions_adddup2(actions, err.write.Get(), 2);

    pid_t pid = 0;
    {
        FileSizeLimit limit(options.fileSizeLimit);
        pid = Spawn(argv, options.environment, setup);
    }
    file.Reset();
    in.read.Reset();
    out.write.Reset();
    err.write.Reset();
    spawning.unlock();

    RunResult result;
    std::size_t written = 0;
    if (in.write.IsOpen()) {
        if (stdinBytes.empty())
            in.write.Reset();
        else
            SetNonBlocking(in.write.Get());
    }
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;

    // Writing and reading in one loop: a program that answers a large input
    // before reading all of it would otherwise block against us.
    while (in.write.IsOpen() || out.read.IsOpen() || err.read.IsOpen()) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(-pid, SIGKILL);
            break;
        }
        pollfd fds[3];
        nfds_t n = 0;
        auto watch = [&](const UniqueFd& fd, short events) {
            if (!fd.IsOpen())
                return -1;
            fds[n] = {fd.Get(), events, 0};
            return static_cast<int>(n++);
        };
        int inAt = watch(in.write, POLLOUT);
        int outAt = watch(out.read, POLLIN);
        int errAt = watch(err.read, POLLIN);

        int ready = ::poll(fds, n, static_cast<int>(left.count()) + 1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            Fail("poll", error);
        }
        if (inAt >= 0 && fds[inAt].revents != 0) {
            ssize_t put = ::write(in.write.Get(), stdinBytes.data() + written, stdinBytes.size() - written);
            if (put > 0)
                written += static_cast<std::size_t>(put);
            // EPIPE: the program ended or closed its input without reading it all.
            if (written == stdinBytes.size() || (put < 0 && errno != EAGAIN && errno != EINTR))
                in.write.Reset();
        }
        if (outAt >= 0 && fds[outAt].revents != 0)
            Collect(out.read, result.out);
        if (errAt >= 0 && fds[errAt].revents != 0)
            Collect(err.read, result.err);
        if (options.stdoutCap > 0 && out.read.IsOpen() && result.out.size() > options.stdoutCap) {
            out.read.Reset();
            result.stdoutCapped = true;
        }
    }

    // A program may close its streams and still run: the timeout holds
    // for its end too.
    int status = 0;
    rusage usage{};
    for (;;) {
        pid_t ended = ::wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid || (ended < 0 && errno != EINTR))
            break;
        if (!result.timedOut && std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            ::kill(-pid, SIGKILL);
        }
        ::usleep(1000);
    }
    result.peakRssKb = usage.ru_maxrss;
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status) && !result.timedOut) {
        result.signaled = true;
        result.signal = WTERMSIG(status);
    }
    return result;
}

std::string DescribeEnd(const RunResult& result)
{
    if (result.timedOut)
        return "timed out";
    if (result.signaled)
        return "killed by signal " + std::to_string(result.signal) + " (" + ::strsignal(result.signal) + ")";
    return "exit code " + std::to_string(result.exitCode);
}

}  // namespace harness
