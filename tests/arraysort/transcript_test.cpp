// Runs of the program itself. Its values are random, so each run is parsed
// and its second printing held against the reference passes applied to its
// first.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cp866.h"
#include "process.h"
#include "reference_passes.h"
#include "terminal.h"

namespace {

using Values = std::vector<std::int32_t>;

const std::string kProgram = ARRAYSORT_PATH;
const std::string kPrompt = harness::Utf8ToCp866("Введите количество элементов") + "\r\n";
const std::string kHeading = harness::Utf8ToCp866("Массив A:") + "\r\n";

// Each value followed by exactly one blank, up to a CR or the end.
bool TakeValues(std::string_view& rest, Values& values)
{
    while (!rest.empty() && rest.front() != '\r') {
        std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos || blank == 0)
            return false;
        std::int32_t value = 0;
        auto [end, error] = std::from_chars(rest.data(), rest.data() + blank, value);
        if (error != std::errc() || end != rest.data() + blank)
            return false;
        values.push_back(value);
        rest.remove_prefix(blank + 1);
    }
    return true;
}

bool TakePrefix(std::string_view& rest, std::string_view prefix)
{
    if (!rest.starts_with(prefix))
        return false;
    rest.remove_prefix(prefix.size());
    return true;
}

struct Printings {
    Values first;
    Values second;
};

// The whole output of a normal run: the prompt `prompts` times, the first
// printing with its line end, the second printing without one.
::testing::AssertionResult Parse(const std::string& out, int prompts, Printings& p)
{
    std::string_view rest = out;
    for (int k = 0; k < prompts; ++k) {
        if (!TakePrefix(rest, kPrompt))
            return ::testing::AssertionFailure() << "prompt " << k + 1 << " missing in:\n" << out;
    }
    if (!TakePrefix(rest, kHeading) || !TakeValues(rest, p.first) || !TakePrefix(rest, "\r\n") ||
        !TakePrefix(rest, kHeading) || !TakeValues(rest, p.second) || !rest.empty())
        return ::testing::AssertionFailure()
               << "not two printings after the prompts, at byte " << out.size() - rest.size() << " of:\n"
               << out;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult FromZeroTo999(const Values& values)
{
    for (std::int32_t v : values) {
        if (v < 0 || v > 999)
            return ::testing::AssertionFailure() << v << " is outside 0 to 999";
    }
    return ::testing::AssertionSuccess();
}

Values Reference(Values a)
{
    ReferencePasses(a);
    return a;
}

struct Dialogue {
    const char* name;
    std::string input;
    int prompts;
    std::size_t n;
};

const Dialogue kDialogues[] = {
    {"count 1", "1\n\n", 1, 1},
    {"count 2", "2\n\n", 1, 2},
    {"count 3", "3\n\n", 1, 3},
    {"count 6", "6\n\n", 1, 6},
    {"count 7", "7\n\n", 1, 7},
    {"a few hundred", "333\n\n", 1, 333},
    {"CR LF lines", "8\r\n\r\n", 1, 8},
    {"counts 0 and -3 rejected", "0\n-3\n1\n\n", 3, 1},
    {"blank lines at the prompt", "\n\n   \n\t\n4\n\n", 1, 4},
    {"the rest of the count line discarded", "7 9\n\n", 1, 7},
    {"hexadecimal count", "$A\n\n", 1, 10},
    {"end of input at the final wait", "5\n", 1, 5},
    {"end of input behind the count", "5", 1, 5},
    {"a line typed at the final wait", "4\nwhatever\n", 1, 4},
};

TEST(ArraySortRun, PrintsTheArrayAndItsParitySort)
{
    for (const Dialogue& run : kDialogues) {
        SCOPED_TRACE(run.name);
        harness::RunResult r = harness::RunProgram({kProgram}, run.input);
        ASSERT_EQ(harness::DescribeEnd(r), "exit code 0");
        Printings p;
        ASSERT_TRUE(Parse(r.out, run.prompts, p));
        EXPECT_EQ(p.first.size(), run.n);
        EXPECT_TRUE(FromZeroTo999(p.first));
        EXPECT_EQ(p.second, Reference(p.first));
        EXPECT_EQ(r.err, "");
    }
}

// A fixed seed or a draw over the wrong range shows here. Each value is
// expected 100 times; the bounds lie six standard deviations out.
TEST(ArraySortRun, DrawsEveryValueFromZeroTo999AboutEquallyOften)
{
    harness::RunResult r = harness::RunProgram({kProgram}, "100000\n\n");
    ASSERT_EQ(harness::DescribeEnd(r), "exit code 0");
    Printings p;
    ASSERT_TRUE(Parse(r.out, 1, p));
    ASSERT_TRUE(FromZeroTo999(p.first));
    std::map<std::int32_t, int> seen;
    for (std::int32_t v : p.first)
        ++seen[v];
    ASSERT_EQ(seen.size(), 1000u);
    for (auto [value, times] : seen) {
        EXPECT_GT(times, 40) << value;
        EXPECT_LT(times, 160) << value;
    }

    harness::RunResult again = harness::RunProgram({kProgram}, "100000\n\n");
    Printings q;
    ASSERT_TRUE(Parse(again.out, 1, q));
    EXPECT_NE(p.first, q.first) << "two runs drew the same array";
}

// The counts that end the run through the runtime-error line are
// transcript cases, and injection tests where they need a memory limit or
// the system's own error numbers.

// On a console the second printing is on the screen while the program waits
// for Enter, though no line end follows it.
TEST(ArraySortTerminal, ShowsTheSecondPrintingBeforeEnter)
{
    using namespace std::chrono_literals;
    harness::TerminalSession session({kProgram});
    std::string shown = session.ReadUntil(kPrompt, 10s);
    ASSERT_EQ(shown, kPrompt);
    session.Type("3\n");
    std::string printings;
    auto complete = [&] {
        std::size_t second = printings.rfind(kHeading);
        if (second == std::string::npos || second == printings.find(kHeading))
            return false;
        std::size_t blanks = 0;
        for (std::size_t k = second + kHeading.size(); k < printings.size(); ++k)
            blanks += printings[k] == ' ';
        return blanks == 3;
    };
    while (!complete()) {
        std::string more = session.ReadUntil(" ", 5s);
        if (more.empty())
            break;
        printings += more;
    }
    ASSERT_TRUE(complete()) << printings;

    session.Type("\n");
    harness::RunResult r = session.Finish();
    ASSERT_EQ(harness::DescribeEnd(r), "exit code 0");
    Printings p;
    ASSERT_TRUE(Parse(shown + printings + r.out, 1, p));
    EXPECT_EQ(p.second, Reference(p.first));
}

}  // namespace
