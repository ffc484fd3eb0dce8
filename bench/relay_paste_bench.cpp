// A paste of 100 KB into cp866tty on a pseudo-terminal, from its first
// byte until the program has read it all (lines of 80) or the screen shows
// its last character (one line of 100 KB, which no program reads whole
// from a terminal), beside the same lines typed into a pseudo-terminal
// with the system's own echo and no relay, measured in turns in one run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPaste = 100 * 1024;
constexpr std::size_t kLine = 80;

// A program on a pseudo-terminal of 24 rows of 80, which the bench types
// into and reads all output of.
class OnTerminal {
public:
    explicit OnTerminal(const std::vector<std::string>& args)
    {
        winsize size = {24, 80, 0, 0};
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
            throw std::runtime_error("no pseudo-terminal");
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            for (int fd : {0, 1, 2})
                dup2(slave_, fd);
            close(master_);
            close(slave_);
            std::vector<char*> argv;
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(120);
        }
        close(slave_);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~OnTerminal()
    {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        close(master_);
    }
    OnTerminal(const OnTerminal&) = delete;
    OnTerminal& operator=(const OnTerminal&) = delete;

    // Reads until `text` is shown after what was shown before.
    void WaitFor(const std::string& text) { Type("", text); }

    // Writes `keys` while reading the output, until `text` is shown.
    void Type(const std::string& keys, const std::string& text)
    {
        const std::size_t from = shown_.size();
        std::size_t written = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (shown_.find(text, from > text.size() ? from - text.size() : 0) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until)
                throw std::runtime_error("the paste never got through");
            pollfd p = {master_, static_cast<short>(POLLIN | (written < keys.size() ? POLLOUT : 0)), 0};
            poll(&p, 1, 100);
            if (p.revents & POLLIN) {
                char buffer[65536];
                const ssize_t n = read(master_, buffer, sizeof buffer);
                if (n > 0)
                    shown_.append(buffer, static_cast<std::size_t>(n));
            }
            if ((p.revents & POLLOUT) && written < keys.size()) {
                const ssize_t n = write(master_, keys.data() + written, keys.size() - written);
                if (n > 0)
                    written += static_cast<std::size_t>(n);
            }
        }
    }

private:
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    std::string shown_;
};

// Digits and letters at random, fresh for each round; a CR ends each line
// of kLine when `lines`, as a terminal sends a pasted line end.
std::string Paste(bool lines, unsigned seed)
{
    std::mt19937 random(seed);
    const std::string alphabet = "0123456789abcdefxyz";
    std::string text;
    while (text.size() < kPaste)
        text += lines && text.size() % kLine == kLine - 1 ? '\r' : alphabet[random() % alphabet.size()];
    return text;
}

const std::string kReader = "head -c " + std::to_string(kPaste) + " >/dev/null; echo pasted; sleep 60";

double Seconds(const std::vector<std::string>& args, const std::string& paste, const std::string& shown)
{
    OnTerminal t(args);
    t.WaitFor("ready");
    const auto started = std::chrono::steady_clock::now();
    t.Type(paste, shown);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void Run(benchmark::State& state, const std::vector<std::string>& args, bool lines)
{
    unsigned seed = 1;
    for (auto _ : state) {
        std::string paste = Paste(lines, seed++);
        // One line: its last character is one the rest never holds.
        if (!lines)
            paste.back() = 'W';
        state.SetIterationTime(Seconds(args, paste, lines ? "pasted" : "W"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPaste));
}

void RelayLines(benchmark::State& state)
{
    Run(state, {RELAY_PATH, "/bin/sh", "-c", "echo ready; " + kReader}, true);
}

void RelayOneLine(benchmark::State& state)
{
    Run(state, {RELAY_PATH, "/bin/sh", "-c", "echo ready; sleep 60"}, false);
}

// The yardstick: the system's terminal echoing and handing over each
// character itself, with no relay between.
void TerminalLines(benchmark::State& state)
{
    Run(state, {"/bin/sh", "-c", "stty -icanon; echo ready; " + kReader}, true);
}

}  // namespace

BENCHMARK(TerminalLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(RelayLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(RelayOneLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
