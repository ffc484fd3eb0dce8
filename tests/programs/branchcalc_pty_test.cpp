// branchcalc at a terminal: the banner and the question must be on the
// screen before the user types, which a pipe cannot show.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "cp866.h"
#include "readable.h"
#include "terminal.h"

namespace {

using namespace std::chrono_literals;

const std::string kProgram = std::string(LABS_BIN_DIR) + "/branchcalc" + LABS_EXE_SUFFIX;

std::string Line(const char* utf8) { return harness::Utf8ToCp866(utf8) + "\r\n"; }

TEST(BranchcalcTerminal, ShowsBannerAndQuestionBeforeInput) {
    if (::access(kProgram.c_str(), X_OK) != 0) GTEST_SKIP() << kProgram << " is not built";
    const std::string frame = Line("   #-------------------------------------------------------#");
    const std::string screen = Line("") + frame +
                               Line("   |               ЛАБОРАТОРНАЯ  N 3 (2)                   |") +
                               Line("   |  Организация разветвляющихся вычислительных процессов |") +
                               frame + Line("") + Line("") + harness::Utf8ToCp866("Введите X = ");
    const std::string more = harness::Utf8ToCp866("   Продолжим тестирование? Y/N ");

    harness::TerminalSession terminal({kProgram});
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
