// The relay started as a user would start it, on a terminal of the test's
// own, for the relay's tests.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include <pty.h>

#include "process.h"

namespace relay_test {

inline const std::string kBin = LABS_BIN_DIR;
inline const std::string kRelay = kBin + "/cp866tty";
inline const std::string kBranchcalc = kBin + "/branchcalc";

// Only a guard against a hang; nothing here depends on how fast it runs.
constexpr auto kPatience = std::chrono::seconds(30);

[[noreturn]] inline void Exec(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(120);
}

inline std::vector<std::string> Relayed(std::vector<std::string> program)
{
    program.insert(program.begin(), kRelay);
    return program;
}

inline std::vector<std::string> Shell(const std::string& script)
{
    return Relayed({"/bin/sh", "-c", script});
}

// Reads what is there, waiting at most `wait_ms` for the first byte.
// False at the end of the output.
inline bool ReadSome(int fd, std::string& into, int wait_ms)
{
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0)
        return true;
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0)
        into.append(buffer, static_cast<std::size_t>(n));
    return n > 0 || (n < 0 && errno == EINTR);
}

inline bool SameSetting(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The relay on a pseudo-terminal of the test's, as in a terminal window. The
// test keeps the slave open too, to look at its setting afterwards.
struct Terminal {
    int master = -1;
    int slave = -1;
    pid_t relay = -1;
    termios before{};
    std::string screen;

    Terminal(const std::vector<std::string>& args, unsigned short rows = 24, unsigned short cols = 80)
    {
        winsize size = {rows, cols, 0, 0};
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
            return;
        tcgetattr(slave, &before);
        relay = fork();
        if (relay == 0) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            for (int fd : {0, 1, 2})
                dup2(slave, fd);
            close(master);
            close(slave);
            Exec(args);
        }
    }

    ~Terminal()
    {
        if (relay > 0 && waitpid(relay, nullptr, WNOHANG) == 0) {
            kill(relay, SIGKILL);
            waitpid(relay, nullptr, 0);
        }
        close(master);
        close(slave);
    }

    // True once `text` has been shown (at `from` or after it); what came
    // before it is kept too.
    bool Shows(const std::string& text, std::size_t from = 0)
    {
        auto until = std::chrono::steady_clock::now() + kPatience;
        while (screen.find(text, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until || !ReadSome(master, screen, 100))
                return false;
        }
        return true;
    }

    void Type(const std::string& keys)
    {
        ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    void Resize(unsigned short rows, unsigned short cols)
    {
        winsize size = {rows, cols, 0, 0};
        ioctl(master, TIOCSWINSZ, &size);
    }

    // The relay's exit code, -1 if it does not end or ends by a signal.
    int ExitCode()
    {
        auto until = std::chrono::steady_clock::now() + kPatience;
        int status = 0;
        while (waitpid(relay, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until)
                return -1;
            ReadSome(master, screen, 50);
        }
        relay = -1;
        while (ReadSome(master, screen, 0) && screen.size() < (1u << 20)) {
            pollfd p = {master, POLLIN, 0};
            if (poll(&p, 1, 0) <= 0)
                break;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool Restored()
    {
        termios after{};
        tcgetattr(slave, &after);
        return SameSetting(before, after);
    }
};

inline const char* const kBanner = "   |               ЛАБОРАТОРНАЯ  N 3 (2)                   |";
inline const char* const kPrompt = "Введите X = ";
inline const char* const kMore = "   Продолжим тестирование? Y/N ";

}  // namespace relay_test
