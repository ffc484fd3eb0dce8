// The typed line after the window is resized: drawn once, in its place, on
// a terminal that rewraps its rows at the new width and on one that cuts
// them, as the environment the terminal gives its programs tells the relay;
// and a line taller than the window.
#include <gtest/gtest.h>

#include <unistd.h>

#include "relay_terminal.h"
#include "screen_model.h"

namespace {

using namespace relay_test;

std::string Joined(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

// The rows from the one with the prompt on, up to the last that is not blank.
std::vector<std::string> FromThePrompt(const ScreenModel& screen)
{
    std::vector<std::string> rows = screen.Rows();
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    std::size_t at = rows.size();
    while (at > 0 && rows[at - 1].rfind("Введите", 0) != 0)
        --at;
    return at == 0 ? rows : std::vector<std::string>(rows.begin() + static_cast<long>(at) - 1, rows.end());
}

struct ResizeCase {
    const char* environment;  // what the terminal tells its programs
    bool rewraps;
    std::vector<std::string> narrow;  // at 10 columns, from the prompt's row
};

// The window made `cols` wide, the terminal changing its rows first, as it
// does before it tells the relay; then `key` typed, and all the relay drew
// for both on the modelled screen.
void ResizeAndType(Terminal& t, ScreenModel& screen, bool rewraps, unsigned short cols, const std::string& key)
{
    const std::size_t seen = t.screen.size();
    if (rewraps)
        screen.Rewrap(cols);
    else
        screen.Cut(cols);
    t.Resize(40, cols);
    t.Type(key);
    ASSERT_TRUE(t.Shows(key, seen)) << t.screen.substr(seen);
    screen.Write(t.screen.substr(seen));
}

TEST(RelayResize, TheLineIsDrawnOnceInItsPlaceAfterANarrowingAndAWidening)
{
    const ResizeCase cases[] = {
        {"env -u TMUX -u XTERM_VERSION TERM=xterm-256color", true, {"Введите X", "= 0.57"}},
        {"env -u TMUX XTERM_VERSION='XTerm(379)' TERM=xterm", false, {"Введите X", "0.57"}},
    };
    for (const ResizeCase& c : cases) {
        Terminal t({"/bin/sh", "-c", std::string("exec ") + c.environment + " " + kRelay + " " + kBranchcalc});
        ASSERT_TRUE(t.Shows(kPrompt)) << t.screen;
        t.Type("0.57");
        ASSERT_TRUE(t.Shows("0.57")) << t.screen;
        ScreenModel screen(80, 40);
        screen.Write(t.screen);
        ResizeAndType(t, screen, c.rewraps, 10, "1");
        std::vector<std::string> narrow = c.narrow;
        narrow.back() += "1";
        EXPECT_EQ(FromThePrompt(screen), narrow) << c.environment << "\n" << Joined(screen.Rows());
        ResizeAndType(t, screen, c.rewraps, 80, "2");
        const std::vector<std::string> wide = c.rewraps ? std::vector<std::string>{"Введите X = 0.5712"}
                                                        : std::vector<std::string>{"Введите X", "0.5712"};
        EXPECT_EQ(FromThePrompt(screen), wide) << c.environment << "\n" << Joined(screen.Rows());
        t.Type("\r");
        ASSERT_TRUE(t.Shows(kMore)) << t.screen;
        t.Type("n\r");
        EXPECT_EQ(t.ExitCode(), 0) << t.screen;
    }
}

// tmux, a terminal that rewraps its rows, as a person sees it.
struct Tmux {
    // A server of its own for each session, as one being ended may linger.
    std::string socket = "relay_resize_" + std::to_string(getpid()) + "_" + std::to_string(Count());

    static int Count()
    {
        static int sessions = 0;
        return ++sessions;
    }

    harness::RunResult Run(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"tmux", "-L", socket, "-f", "/dev/null", "-u"});
        return harness::RunProgram(args, "");
    }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        const std::string shown = Run({"capture-pane", "-p"}).out;
        for (std::size_t from = 0, at; (at = shown.find('\n', from)) != std::string::npos; from = at + 1)
            rows.push_back(shown.substr(from, at - from));
        while (!rows.empty() && rows.back().empty())
            rows.pop_back();
        return rows;
    }

    // True once the last rows are `last`.
    bool EndsWith(const std::vector<std::string>& last) const
    {
        for (int i = 0; i < 300; ++i) {
            const std::vector<std::string> rows = Rows();
            if (rows.size() >= last.size() && std::equal(last.begin(), last.end(), rows.end() - last.size()))
                return true;
            usleep(10000);
        }
        return false;
    }

    ~Tmux() { Run({"kill-server"}); }
};

bool HaveTmux()
{
    return harness::RunProgram({"/bin/sh", "-c", "command -v tmux"}, "").exitCode == 0;
}

TEST(RelayResize, InTmuxTheLineIsDrawnOnceAfterANarrowingBelowThePrompt)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* width;
        std::vector<std::string> narrow;  // after a 1 typed at that width
    };
    const Case cases[] = {
        {"10", {"Введите X", "= 0.571"}},
        // The prompt and the line fill two rows: the cursor waits at the end.
        {"8", {"Введите", "X = 0.57", "1"}},
    };
    for (const Case& c : cases) {
        Tmux tmux;
        ASSERT_EQ(tmux.Run({"new-session", "-d", "-x", "80", "-y", "24", kRelay + " " + kBranchcalc}).exitCode, 0);
        ASSERT_TRUE(tmux.EndsWith({"Введите X ="})) << Joined(tmux.Rows());
        tmux.Run({"send-keys", "-l", "0.57"});
        ASSERT_TRUE(tmux.EndsWith({"Введите X = 0.57"})) << Joined(tmux.Rows());
        tmux.Run({"resize-window", "-x", c.width, "-y", "24"});
        tmux.Run({"send-keys", "-l", "1"});
        EXPECT_TRUE(tmux.EndsWith(c.narrow)) << c.width << "\n" << Joined(tmux.Rows());
        tmux.Run({"resize-window", "-x", "40", "-y", "24"});
        tmux.Run({"send-keys", "-l", "2"});
        EXPECT_TRUE(tmux.EndsWith({"Введите X = 0.5712"})) << c.width << "\n" << Joined(tmux.Rows());
        tmux.Run({"send-keys", "Enter"});
        EXPECT_TRUE(tmux.EndsWith({"   Продолжим тестирование? Y/N"})) << Joined(tmux.Rows());
        EXPECT_NE(Joined(tmux.Rows()).find("\nВведите X = 0.5712\nПервая ветвь.\nY = -0.7105497\n"), std::string::npos)
            << Joined(tmux.Rows());
    }
}

// A line taller than the window: Home brings its first row, with the
// prompt, back into view, and the edit there reaches the program.
TEST(RelayResize, InTmuxALineTallerThanTheWindowShowsItsFirstRowAtHome)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    Tmux tmux;
    ASSERT_EQ(tmux.Run({"new-session", "-d", "-x", "40", "-y", "5", kRelay + " " + kBranchcalc}).exitCode, 0);
    ASSERT_TRUE(tmux.EndsWith({"Введите X ="})) << Joined(tmux.Rows());
    // 12 cells of prompt and 300 of the line: 8 rows in a window of 5.
    tmux.Run({"send-keys", "-l", "0." + std::string(298, '0')});
    ASSERT_TRUE(tmux.EndsWith({std::string(40, '0'), std::string(32, '0')})) << Joined(tmux.Rows());
    tmux.Run({"send-keys", "Home"});
    tmux.Run({"send-keys", "-l", "7"});
    const std::vector<std::string> window = {"Введите X = 70." + std::string(25, '0'), std::string(40, '0'),
                                             std::string(40, '0'), std::string(40, '0'), std::string(40, '0')};
    EXPECT_TRUE(tmux.EndsWith(window)) << Joined(tmux.Rows());
    EXPECT_EQ(tmux.Run({"display", "-p", "#{cursor_x} #{cursor_y}"}).out, "13 0\n");
    tmux.Run({"send-keys", "End"});
    EXPECT_TRUE(tmux.EndsWith({std::string(40, '0'), std::string(33, '0')})) << Joined(tmux.Rows());
    tmux.Run({"send-keys", "Enter"});
    // X = 70: the third branch.
    EXPECT_TRUE(tmux.EndsWith({"   Продолжим тестирование? Y/N"})) << Joined(tmux.Rows());
    EXPECT_EQ(Joined(tmux.Rows()).rfind("Третья ветвь.\n", 0), 0u) << Joined(tmux.Rows());
}

}  // namespace
