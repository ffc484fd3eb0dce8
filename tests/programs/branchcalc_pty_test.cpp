// branchcalc at a terminal: the banner and the question must be on the
// screen before the user types, which a pipe cannot show.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cp866.h"
#include "readable.h"
#include "terminal.h"

namespace {

using namespace std::chrono_literals;

// The build's own program, or a cross build's: LABS_TARGET_BIN_DIR names its
// bin folder, LABS_TARGET_EXE_SUFFIX the file names' ending and
// LABS_TARGET_EMULATOR the words, separated by blanks, that run it here.
std::string Setting(const char* name, const char* otherwise)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : otherwise;
}

const std::string kProgram = Setting("LABS_TARGET_BIN_DIR", LABS_BIN_DIR) + "/branchcalc" +
                             Setting("LABS_TARGET_EXE_SUFFIX", LABS_EXE_SUFFIX);

std::vector<std::string> Command()
{
    std::vector<std::string> words;
    std::istringstream emulator(Setting("LABS_TARGET_EMULATOR", ""));
    for (std::string word; emulator >> word;)
        words.push_back(word);
    words.push_back(kProgram);
    return words;
}

std::string Line(const char* utf8)
{
    return harness::Utf8ToCp866(utf8) + "\r\n";
}

TEST(BranchcalcTerminal, ShowsBannerAndQuestionBeforeInput)
{
    const std::string frame = Line("   #-------------------------------------------------------#");
    const std::string screen = Line("") + frame +
                               Line("   |               ЛАБОРАТОРНАЯ  N 3 (2)                   |") +
                               Line("   |  Организация разветвляющихся вычислительных процессов |") + frame +
                               Line("") + Line("") + harness::Utf8ToCp866("Введите X = ");
    const std::string more = harness::Utf8ToCp866("   Продолжим тестирование? Y/N ");

    harness::TerminalSession terminal(Command());
    // Compared in readable form, so that a failure shows letters, not code page bytes.
    ASSERT_EQ(harness::Readable(terminal.ReadUntil(screen, 10s)), harness::Readable(screen));

    terminal.Type("3\n");
    ASSERT_EQ(harness::Readable(terminal.ReadUntil(more, 10s)),
              harness::Readable(Line("Первая ветвь.") + Line("Y = 20.3393603") + Line("") + more));

    terminal.Type("N\n");
    harness::RunResult end = terminal.Finish(10s);
    EXPECT_EQ(harness::Readable(end.out), "");
    EXPECT_FALSE(end.timedOut);
    EXPECT_FALSE(end.signaled);
    EXPECT_EQ(end.exitCode, 0);
}

}  // namespace
