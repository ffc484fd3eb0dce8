// A whole run of branchcalc for one answer, from the start of its process
// to its end, beside a minimal static C program that reads a line and
// writes one (minimal_dialogue.c), started the same way. The two take
// turns, so the ratio holds while the machine's speed drifts.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern char** environ;

namespace {

// Standard input from a file holding `input`, standard output and error
// to /dev/null; the time from the start to the end of the wait.
class Starter {
public:
    explicit Starter(const std::string& input)
    {
        char path[] = "/tmp/startup_bench_XXXXXX";
        inputFd_ = mkstemp(path);
        if (inputFd_ < 0 || write(inputFd_, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
            throw std::runtime_error("no input file");
        unlink(path);
        nullFd_ = open("/dev/null", O_WRONLY);
        if (nullFd_ < 0)
            throw std::runtime_error("no /dev/null");
    }
    ~Starter()
    {
        close(inputFd_);
        close(nullFd_);
    }
    Starter(const Starter&) = delete;
    Starter& operator=(const Starter&) = delete;

    double Seconds(const char* program)
    {
        lseek(inputFd_, 0, SEEK_SET);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, inputFd_, 0);
        posix_spawn_file_actions_adddup2(&actions, nullFd_, 1);
        posix_spawn_file_actions_adddup2(&actions, nullFd_, 2);
        char* argv[] = {const_cast<char*>(program), nullptr};
        const auto started = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (failed != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error(std::string(program) + " did not run to a normal end");
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

private:
    int inputFd_ = -1;
    int nullFd_ = -1;
};

void BranchcalcOneAnswerAgainstMinimal(benchmark::State& state)
{
    Starter starter("3\nN\n");
    double program = 0;
    double minimal = 0;
    for (auto _ : state) {
        program += starter.Seconds(BRANCHCALC_PATH);
        minimal += starter.Seconds(MINIMAL_DIALOGUE_PATH);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["branchcalc_us"] = program / runs * 1e6;
    state.counters["minimal_us"] = minimal / runs * 1e6;
    state.counters["ratio"] = program / minimal;
}

}  // namespace

BENCHMARK(BranchcalcOneAnswerAgainstMinimal)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
