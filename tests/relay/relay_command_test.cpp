// The relay as a command: its options, how it says that a program cannot
// be run, and how it ends when the user's side or the program misbehaves.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "relay_terminal.h"

namespace {

using namespace relay_test;

TEST(RelayCommand, HelpAndVersionOnStandardOutput)
{
    const harness::RunResult help = harness::RunProgram({kRelay, "--help"}, "");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: cp866tty [--] PROGRAM [ARGUMENT...]\n", 0), 0u) << help.out;
    for (const char* key :
         {"Left", "Ctrl+Left", "Home", "Delete", "Insert", "Esc", "Up", "Ctrl+Z", "Ctrl+Home", "F3", "F8"})
        EXPECT_NE(help.out.find(key), std::string::npos) << key;
    EXPECT_EQ(help.err, "");

    const harness::RunResult version = harness::RunProgram({kRelay, "--version"}, "");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "cp866tty " LABS_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

// The key names of one entry of a list of keys, as "Left, Right" or
// "F2 x, F4 x" or "Ctrl+Z, then Enter" give them: its words that start with
// a capital letter.
std::set<std::string> KeyNames(const std::string& entry)
{
    std::set<std::string> names;
    std::istringstream words(entry);
    for (std::string word; words >> word;) {
        if (word.back() == ',')
            word.pop_back();
        if (!word.empty() && std::isupper(static_cast<unsigned char>(word[0])))
            names.insert(word);
    }
    return names;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// --help's keys: the rows after "on Enter:", each key column ending at a run
// of blanks.
std::set<std::string> HelpKeys(const std::string& help)
{
    std::set<std::string> keys;
    const std::vector<std::string> lines = Lines(help.substr(help.find("on Enter:\n\n") + 11));
    for (std::size_t i = 0; i < lines.size() && !lines[i].empty(); ++i) {
        const std::set<std::string> names = KeyNames(lines[i].substr(0, lines[i].find("  ", 2)));
        keys.insert(names.begin(), names.end());
    }
    return keys;
}

// The README's key table: the first cell of each row under its head.
std::set<std::string> ReadmeKeys(const std::string& readme)
{
    std::set<std::string> keys;
    const std::vector<std::string> lines = Lines(readme.substr(readme.find("| Key | In the line being typed |")));
    for (std::size_t i = 2; i < lines.size() && lines[i].rfind("| ", 0) == 0; ++i) {
        const std::set<std::string> names = KeyNames(lines[i].substr(2, lines[i].find(" |", 2) - 2));
        keys.insert(names.begin(), names.end());
    }
    return keys;
}

// The manual page's KEYS: the tag under each .TP, its fonts and quotes
// taken off.
std::set<std::string> ManualKeys(const std::string& manual)
{
    std::set<std::string> keys;
    const std::size_t from = manual.find(".SH KEYS\n");
    const std::vector<std::string> lines = Lines(manual.substr(from, manual.find("\n.PP", from) - from));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i - 1].rfind(".TP", 0) != 0)
            continue;
        std::string tag = lines[i].substr(lines[i].find(' ') + 1);
        std::erase(tag, '"');
        for (std::size_t at; (at = tag.find("\\e")) != std::string::npos;)
            tag.replace(at, 2, "\\");
        const std::set<std::string> names = KeyNames(tag);
        keys.insert(names.begin(), names.end());
    }
    return keys;
}

TEST(RelayCommand, HelpReadmeAndManualListTheSameKeys)
{
    const std::set<std::string> help = HelpKeys(harness::RunProgram({kRelay, "--help"}, "").out);
    const std::set<std::string> readme = ReadmeKeys(FileText(LABS_SOURCE_DIR "/README.md"));
    const std::set<std::string> manual = ManualKeys(FileText(LABS_SOURCE_DIR "/relay/cp866tty.1"));
    // The end of input of a Linux terminal and its quit key among them.
    for (const char* key : {"Left", "Ctrl+Home", "F2", "F8", "Enter", "Ctrl+Z", "Ctrl+D", "Ctrl+C", "Ctrl+\\"})
        EXPECT_EQ(help.count(key), 1u) << key;
    EXPECT_EQ(readme, help);
    EXPECT_EQ(manual, help);
}

TEST(RelayCommand, WrongCommandLinesEndWith2)
{
    // In turn: no program at all, an unknown option before a program, an option that merely begins
    // like --help, and a double dash with nothing after it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{kRelay}, {kRelay, "-x", "sh"}, {kRelay, "--help-me"}, {kRelay, "--"}}) {
        const harness::RunResult p = harness::RunProgram(args, "");
        EXPECT_EQ(p.exitCode, 2) << args.back();
        EXPECT_NE(p.err.find("usage: cp866tty [--] PROGRAM [ARGUMENT...]\n"), std::string::npos) << args.back();
        EXPECT_EQ(p.out, "");
    }
    EXPECT_NE(harness::RunProgram({kRelay, "-x", "sh"}, "").err.find("cp866tty: unknown option -x\n"),
              std::string::npos);
}

TEST(RelayCommand, DoubleDashEndsTheRelaysOptions)
{
    // With -c, sh takes the first argument after the script as $0, so the echo shows that --help
    // reached the program. The line ends in \r\n because the program writes to a terminal.
    const harness::RunResult p = harness::RunProgram({kRelay, "--", "/bin/sh", "-c", "echo \"$0\"", "--help"}, "");
    EXPECT_EQ(p.exitCode, 0) << harness::DescribeEnd(p);
    EXPECT_EQ(p.out, "--help\r\n");
    // After the double dash even --version is a program's name, so it is looked up and not found.
    const harness::RunResult named = harness::RunProgram({kRelay, "--", "--version"}, "");
    EXPECT_EQ(named.exitCode, 127);
    EXPECT_EQ(named.err, "cp866tty: --version: command not found\n");
}

// A scratch folder with a file that is not executable.
struct Scratch {
    std::string dir;
    Scratch()
    {
        // mkdtemp writes the folder's real name over the X's, so this must be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/cp866tty-test-XXXXXX";
        dir = mkdtemp(name);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its mode is set.
        std::ofstream(dir + "/данные") << "echo no\n";
        chmod((dir + "/данные").c_str(), 0644);
    }
    ~Scratch()
    {
        // rmdir removes only an empty folder, so the file has to go first.
        unlink((dir + "/данные").c_str());
        rmdir(dir.c_str());
    }
};

TEST(RelayCommand, AProgramThatCannotStartIsReportedOnTheRelaysStandardError)
{
    Scratch scratch;
    struct Case {
        std::string program;
        int code;
        std::string said;
    };
    // 127 stands for a program that is not found, 126 for one that is there but cannot be run. The
    // Cyrillic names must come back in UTF-8 as they were given.
    const Case cases[] = {
        {"no-such-program", 127, "cp866tty: no-such-program: command not found\n"},
        {kBin + "/no-such-program", 127, "cp866tty: " + kBin + "/no-such-program: No such file or directory\n"},
        {scratch.dir + "/данные", 126, "cp866tty: " + scratch.dir + "/данные: Permission denied\n"},
        {scratch.dir, 126, "cp866tty: " + scratch.dir + ": Is a directory\n"},
        {scratch.dir + "/программа", 127, "cp866tty: " + scratch.dir + "/программа: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        // The pipes show where the message went: never through the program's
        // terminal, which the relay's standard output shows.
        const harness::RunResult p = harness::RunProgram({kRelay, c.program, "argument"}, "");
        EXPECT_EQ(p.exitCode, c.code) << c.program;
        EXPECT_EQ(p.err, c.said) << c.program;
        EXPECT_EQ(p.out, "") << c.program;
    }
    // On a terminal too, and the terminal is given back as it was.
    Terminal t(Relayed({scratch.dir + "/программа"}));
    // ExitCode also reads the output still left in the terminal, so it has to come before the
    // comparison of the whole screen.
    EXPECT_EQ(t.ExitCode(), 127);
    EXPECT_EQ(t.screen, "cp866tty: " + scratch.dir + "/программа: No such file or directory\r\n");
    EXPECT_TRUE(t.Restored());
}

TEST(RelayEnd, OutputGoingAwayMidRunEndsTheProgramEvenOneThatIgnoresTheHangUp)
{
    struct Case {
        std::string script;
        harness::StdoutSink sink;
        int signal;
    };
    const std::string writes = "while :; do echo 0123456789abcdef; done";
    const Case cases[] = {
        {writes, harness::StdoutSink::Captured, SIGHUP},
        {writes, harness::StdoutSink::PipeWithoutReader, SIGHUP},
        // Killed once the grace has passed.
        {"trap '' HUP; " + writes, harness::StdoutSink::Captured, SIGKILL},
    };
    for (const Case& c : cases) {
        harness::RunOptions options;
        options.stdoutSink = c.sink;
        options.stdoutCap = 64 * 1024;
        const harness::RunResult p = harness::RunProgram(Shell(c.script), "", options);
        EXPECT_EQ(Ending(p), BySignal(c.signal)) << c.script << "\n" << harness::DescribeEnd(p);
        // A reader that went away is no failure to speak of.
        EXPECT_EQ(p.err, "") << c.script;
    }
}

TEST(RelayEnd, InputEndingWithinAUtf8CharacterGivesTheProgramAQuestionMark)
{
    // The first input stops after one byte of a two-byte character, the second after two bytes of
    // a three-byte one. Either way a single 3f is expected, one for the character and not one for
    // each byte.
    for (const std::string input : {"ab\xD0", "ab\xE2\x82"}) {
        // read meets the end of the input before a line end and fails, yet it still sets l, and
        // the semicolon lets printf run regardless.
        const harness::RunResult p =
            harness::RunProgram(Shell("IFS= read -r l; printf %s \"$l\" | od -An -tx1"), input);
        EXPECT_EQ(p.exitCode, 0) << harness::DescribeEnd(p);
        EXPECT_EQ(p.out, " 61 62 3f\r\n");
    }
}

using Clock = std::chrono::steady_clock;
// How long the relay lets a program outlive the end signal passed on to it.
constexpr auto kGrace = std::chrono::seconds(2);

TEST(RelayEnd, ASecondSigtermEndsAProgramThatSurvivedTheFirstAtOnce)
{
    Terminal t(Shell("trap 'echo caught' TERM; echo ready; while :; do sleep 0.1; done"));
    ASSERT_TRUE(t.Shows("ready")) << t.screen;
    auto first = Clock::now();
    kill(t.relay, SIGTERM);
    ASSERT_TRUE(t.Shows("caught")) << t.screen;
    kill(t.relay, SIGTERM);
    EXPECT_EQ(t.Ended(), BySignal(SIGKILL));
    // Not the grace's end, which would give the same code.
    EXPECT_LT(Clock::now() - first, kGrace);
    EXPECT_TRUE(t.Restored());
}

TEST(RelayEnd, AProgramThatIgnoresThePassedOnSignalIsKilledAfterTheGrace)
{
    Terminal t(Shell("trap '' TERM INT; echo ready; exec sleep 100"));
    ASSERT_TRUE(t.Shows("ready")) << t.screen;
    auto first = Clock::now();
    kill(t.relay, SIGTERM);
    EXPECT_EQ(t.Ended(), BySignal(SIGKILL));
    EXPECT_GE(Clock::now() - first, kGrace);
    EXPECT_TRUE(t.Restored());
}

}  // namespace
