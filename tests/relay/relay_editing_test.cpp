// The line typed through the relay on a terminal: edited as in a console
// window before the program reads it, and drawn right on narrow rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "relay_terminal.h"
#include "screen_model.h"

namespace {

using namespace relay_test;

const std::string kLeft = "\x1b[D";
const std::string kUp = "\x1b[A";
const std::string kHome = "\x1b[H";
const std::string kCtrlLeft = "\x1b[1;5D";

// The rows a terminal `width` wide shows after all the relay wrote, on a
// screen high enough to keep them all: the relay never moves above the line
// being typed.
std::vector<std::string> Rows(const Terminal& t, std::size_t width)
{
    ScreenModel screen(width, 200);
    screen.Write(t.screen);
    std::vector<std::string> rows = screen.Rows();
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

std::string Joined(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

// True once the last rows are `last`.
bool EndsWithRows(Terminal& t, std::size_t width, const std::vector<std::string>& last)
{
    auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < until) {
        std::vector<std::string> rows = Rows(t, width);
        if (rows.size() >= last.size() && std::equal(last.begin(), last.end(), rows.end() - last.size()))
            return true;
        if (!t.ReadSome(std::chrono::milliseconds(100)))
            return false;
    }
    return false;
}

TEST(RelayEditing, LeftPutsADigitInAndUpRecallsTheValue)
{
    Terminal t(Relayed({kBranchcalc}));
    ASSERT_TRUE(t.Shows(kPrompt)) << t.screen;
    t.Type("12");
    t.Type(kLeft);
    t.Type("3");
    t.Type("\r");
    ASSERT_TRUE(t.Shows(kMore)) << t.screen;
    t.Type("y\r");
    ASSERT_TRUE(t.Shows(std::string(kMore) + "y\r\n\r\n" + kPrompt)) << t.screen;
    t.Type(kUp);
    ASSERT_TRUE(t.Shows(std::string(kPrompt) + "y")) << t.screen;
    const std::size_t second = t.screen.size();
    t.Type(kUp);
    t.Type("\r");
    ASSERT_TRUE(t.Shows(kMore, second)) << t.screen;
    t.Type("n\r");
    EXPECT_EQ(t.ExitCode(), 0) << t.screen;
    // Both passes read X = 132: the third branch, and the same Y.
    const std::vector<std::string> pass = {"Введите X = 132", "Третья ветвь.", "Y =  1.6E+0055"};
    std::vector<std::string> rows = Rows(t, 80);
    std::size_t found = 0;
    for (std::size_t i = 0; i + 3 <= rows.size(); ++i)
        found += std::vector<std::string>(rows.begin() + i, rows.begin() + i + 3) == pass ? 1 : 0;
    EXPECT_EQ(found, 2u) << Joined(rows);
    EXPECT_EQ(std::vector<std::string>(rows.end() - 4, rows.end()),
              (std::vector<std::string>{"Третья ветвь.", "Y =  1.6E+0055", "", std::string(kMore) + "n"}))
        << Joined(rows);
    EXPECT_TRUE(t.Restored());
}

// Types at branchcalc's first prompt, up to its continuation prompt.
void EnterAtFirstPrompt(Terminal& t, const std::vector<std::string>& writes)
{
    ASSERT_TRUE(t.Shows(kPrompt)) << t.screen;
    for (const std::string& w : writes)
        t.Type(w);
    ASSERT_TRUE(t.Shows(kMore)) << t.screen;
}

TEST(RelayEditing, TheLinuxConsolesF3AtTheNextPromptTypesTheValueEnteredLast)
{
    Terminal t(Relayed({kBranchcalc}));
    EnterAtFirstPrompt(t, {"12", kLeft, "3", "\r"});
    const std::size_t asked = t.screen.size();
    t.Type("\x1b[[C");  // F3 on the Linux text console
    ASSERT_TRUE(t.Shows("132", asked)) << t.screen;
    EXPECT_TRUE(EndsWithRows(t, 80, {std::string(kMore) + "132"})) << Joined(Rows(t, 80));
    t.Type("\x1b[1;5H");  // Ctrl+Home: all before the cursor goes
    t.Type("n\r");
    EXPECT_EQ(t.ExitCode(), 0) << t.screen;
    EXPECT_TRUE(EndsWithRows(t, 80, {std::string(kMore) + "n"})) << Joined(Rows(t, 80));
}

TEST(RelayEditing, AltWithAKeyLeavesTheLineAsItIs)
{
    Terminal t(Relayed({kBranchcalc}));
    // Alt+b, Alt+Backspace and Alt+. each in one write, as a terminal sends them.
    EnterAtFirstPrompt(t, {"3.5",
                           "\x1b"
                           "b",
                           "\x1b\x7f", "\x1b.", "\r"});
    t.Type("n\r");
    EXPECT_EQ(t.ExitCode(), 0) << t.screen;
    EXPECT_NE(Joined(Rows(t, 80)).find("Введите X = 3.5\nПервая ветвь.\nY = 22.6825488"), std::string::npos)
        << Joined(Rows(t, 80));
}

TEST(RelayEditing, ASequenceSplitAcrossReadsReachesTheLineAsOneKey)
{
    Terminal t(Relayed({kBranchcalc}));
    ASSERT_TRUE(t.Shows(kPrompt)) << t.screen;
    t.Type("12");
    ASSERT_TRUE(t.Shows(std::string(kPrompt) + "12")) << t.screen;
    // Left, its bytes 20 ms apart, as a slow link delivers them.
    for (const char* piece : {"\x1b", "[", "D"}) {
        t.Type(piece);
        usleep(20000);
    }
    t.Type("3\r");
    ASSERT_TRUE(t.Shows(kMore)) << t.screen;
    t.Type("n\r");
    EXPECT_EQ(t.ExitCode(), 0) << t.screen;
    EXPECT_NE(Joined(Rows(t, 80)).find("Введите X = 132\nТретья ветвь."), std::string::npos)
        << Joined(Rows(t, 80));
}

TEST(RelayEditing, TheProgramReadsTheEditedLineAndNoEscapeSequence)
{
    // od shows each byte the program reads.
    Terminal t(Shell("echo ready; IFS= read -r a; IFS= read -r b; printf '%s|%s' \"$a\" \"$b\" | od -An -c"));
    ASSERT_TRUE(t.Shows("ready")) << t.screen;
    t.Type("one two");
    t.Type(kCtrlLeft);
    t.Type("\x1b[2~");  // Insert: overwrite from here
    t.Type("TW");
    t.Type(kHome);
    t.Type("\x1b[3~");  // Delete
    t.Type("\r");
    t.Type("xyz");
    ASSERT_TRUE(t.Shows("xyz")) << t.screen;
    // Esc empties the line, once no key has come after it for a while: a
    // key at once after it would be Alt with that key.
    const std::size_t beforeEsc = t.screen.size();
    t.Type("\x1b");
    ASSERT_TRUE(t.Shows("\x1b[1G   \x1b[1G", beforeEsc)) << t.screen;
    t.Type("Да\r");
    ASSERT_TRUE(t.Shows("n   e       T   W   o   |")) << t.screen;
    EXPECT_EQ(t.ExitCode(), 0);
    // Russian reaches the program in code page 866: Д is 204 in octal, а 240.
    EXPECT_NE(t.screen.find("| 204 240"), std::string::npos) << t.screen;
    EXPECT_EQ(t.screen.find("033"), std::string::npos) << t.screen;
}

TEST(RelayEditing, OutputWhileALineIsTypedStandsAboveTheLine)
{
    Terminal t(Shell("echo ready; sleep 1; echo later; IFS= read -r l; echo \"got $l\""));
    ASSERT_TRUE(t.Shows("ready")) << t.screen;
    t.Type("ab");
    t.Type(kLeft);
    ASSERT_TRUE(t.Shows("later")) << t.screen;
    EXPECT_TRUE(EndsWithRows(t, 80, {"ready", "later", "ab"})) << t.screen;
    t.Type("x\r");
    ASSERT_TRUE(t.Shows("got axb")) << t.screen;
    EXPECT_EQ(t.ExitCode(), 0);
}

TEST(RelayEditing, ALineWiderThanTheTerminalWrapsAndIsEditedAcrossItsRows)
{
    // The window narrows before the program starts: the relay learns it
    // from SIGWINCH.
    Terminal t(Shell("echo ready; read line; exec " + kBranchcalc));
    ASSERT_TRUE(t.Shows("ready")) << t.screen;
    t.Resize(24, 20);
    t.Type("\r");
    ASSERT_TRUE(t.Shows(kPrompt)) << t.screen;
    // 12 cells of prompt, then 8 characters on the row and 4 on the next.
    t.Type("0.0000000001");
    t.Type(kHome);
    t.Type("7");
    t.Type("\x1b[F");  // End
    t.Type("\x7f");    // Backspace
    EXPECT_TRUE(EndsWithRows(t, 20, {"Введите X = 70.00000", "0000"})) << Joined(Rows(t, 20));
    t.Type("\r");
    ASSERT_TRUE(t.Shows("Y/N")) << t.screen;
    t.Type("n\r");
    EXPECT_EQ(t.ExitCode(), 0) << t.screen;
    std::vector<std::string> rows = Rows(t, 20);
    // X = 70 is above 7: the third branch.
    EXPECT_NE(Joined(rows).find("Введите X = 70.00000\n0000\nТретья ветвь."), std::string::npos) << Joined(rows);
}

TEST(RelayEditing, CtrlDAtTheStartOfALineEndsTheInput)
{
    Terminal t(Shell("echo ready; cat; echo done"));
    ASSERT_TRUE(t.Shows("ready")) << t.screen;
    t.Type("ab\x04");  // within a line it does nothing
    t.Type("\r");
    ASSERT_TRUE(t.Shows("ab\r\nab\r\n")) << t.screen;
    t.Type("\x04");
    ASSERT_TRUE(t.Shows("done")) << t.screen;
    EXPECT_EQ(t.ExitCode(), 0);
}

TEST(RelayEditing, AProgramThatReadsKeyByKeyGetsTheKeysAsTheyAre)
{
    Terminal t(Shell("stty -icanon min 1; echo ready; dd bs=1 count=4 2>/dev/null | od -An -tx1"));
    ASSERT_TRUE(t.Shows("ready")) << t.screen;
    t.Type(kLeft + "x");
    ASSERT_TRUE(t.Shows("1b 5b 44 78")) << t.screen;
    EXPECT_EQ(t.ExitCode(), 0);
}

TEST(RelayEditing, PipedInputIsNeitherEditedNorEchoed)
{
    const harness::RunResult p = harness::RunProgram(Shell("IFS= read -r l; printf %s \"$l\" | od -An -tx1"),
                                                     "1\x1b[D2\x7f"
                                                     "3\x15\x13\x11\x03\x1c\n");
    EXPECT_EQ(p.exitCode, 0) << harness::DescribeEnd(p);
    EXPECT_EQ(p.out, " 31 1b 5b 44 32 7f 33 15 13 11 03 1c\r\n");
}

}  // namespace
