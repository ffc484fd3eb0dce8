// The harness checked against the shell and core utilities, so that a
// failing transcript points at the program and not at its runner.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <fstream>

#include "cp866.h"
#include "process.h"
#include "readable.h"
#include "reports.h"
#include "terminal.h"
#include "transcript.h"

namespace harness {
namespace {

using namespace std::chrono_literals;

// The script's standard input is `input`, and its exit status and outputs come back as those of
// the shell.
RunResult Shell(const std::string& script, const std::string& input = "", RunOptions options = {})
{
    return RunProgram({"/bin/sh", "-c", script}, input, options);
}

TEST(Cp866, RecodesRussianLettersAndKeepsAscii)
{
    struct Row {
        const char* utf8;
        std::string bytes;
    };
    // The short rows hold the ends of each range of letters, where a wrong bound would show: А and
    // Я, а and п, р and я.
    const Row rows[] = {
        {"", ""},
        {"Y/N x= #--#", "Y/N x= #--#"},
        {"ЛАБОРАТОРНАЯ", "\x8B\x80\x81\x8E\x90\x80\x92\x8E\x90\x8D\x80\x9F"},
        {"АЯ", "\x80\x9F"},
        {"ап", "\xA0\xAF"},
        {"ря", "\xE0\xEF"},
        {"Ёё", "\xF0\xF1"},
        {"X не", "X \xAD\xA5"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Utf8ToCp866(row.utf8), row.bytes) << row.utf8;
}

TEST(Cp866, RejectsWhatTheCodePageCannotShow)
{
    // The first two are well-formed characters without a byte in the code page; the others are
    // broken UTF-8, a lead byte without its second byte and a byte that can begin no character.
    for (const char* text : {"€", "É", "\xD0", "\xFF"})
        EXPECT_THROW(Utf8ToCp866(text), std::invalid_argument) << text;
}

TEST(Cp866, LettersDecodeBackToTheirUtf8)
{
    std::string all;
    for (char32_t c = U'\u0410'; c <= U'\u044F'; ++c)
        AppendUtf8(all, c);
    AppendUtf8(all, U'\u0401');
    AppendUtf8(all, U'\u0451');
    std::string decoded;
    // One byte at a time, so that each letter has to be read back by itself.
    for (char b : Utf8ToCp866(all))
        decoded += Readable(std::string(1, b));
    EXPECT_EQ(decoded, all);
    // 0xB0 lies between the two runs of letters. Readable shows such a byte as a hex escape and
    // doubles a backslash, so its output cannot be mistaken for an escape.
    EXPECT_EQ(Cp866Letter(0xB0), 0u);
    EXPECT_EQ(Readable("\xB0\r\n\t\\a\x1A"), "\\xB0\\r\\n\\t\\\\a\\x1A");
}

TEST(Transcript, BuildsInputAndExpectedBytes)
{
    // Covers each kind of line at once: comment and blank lines, full lines and open ones,
    // escapes, a trailing blank that must be kept, and both places in braces.
    TranscriptCase c = ParseCase("# a comment\n"
                                 "program: demo\n"
                                 "\n"
                                 "in: 3\n"
                                 "in:\n"
                                 "in-open: \\x1A\\t\\\\\n"
                                 "in: да \n"
                                 "out:\n"
                                 "out-open: Введите X = \n"
                                 "out: Y = 1\\r\n"
                                 "err: in {EXE} at {ADDR}.\n"
                                 "exit: 1\n",
                                 ".exe");
    EXPECT_EQ(c.program, "demo");
    // An in line ends with LF and an in-open line with nothing, so the escapes and the next line
    // run together.
    EXPECT_EQ(c.input, "3\n\n\x1A\t\\\xA4\xA0 \n");
    // Output lines end with CR LF. The escaped \r comes before that ending, hence two CRs in a
    // row.
    EXPECT_EQ(c.out.bytes, "\r\n\x82\xA2\xA5\xA4\xA8\xE2\xA5 X = Y = 1\r\r\n");
    EXPECT_EQ(c.err.bytes, "in demo.exe at HHHHHHHH.\r\n");
    // The address begins after "in demo.exe at ", which is 3 + 8 + 4 = 15 bytes; the eight H only
    // hold its place.
    EXPECT_EQ(c.err.addresses, std::vector<std::size_t>{15});
    EXPECT_EQ(c.exitCode, 1);
    EXPECT_TRUE(c.compareOut);
    EXPECT_EQ(c.options.stdinSource, StdinSource::Bytes);
}

TEST(Transcript, TakesRedirections)
{
    // The case file itself has CR LF line ends here, which must not become part of the values.
    TranscriptCase c = ParseCase("program: p\r\nstdout: /dev/full\r\nstdin: closed\r\n", "");
    EXPECT_FALSE(c.compareOut);
    EXPECT_EQ(c.options.stdoutSink, StdoutSink::File);
    EXPECT_EQ(c.options.stdoutPath, "/dev/full");
    EXPECT_EQ(c.options.stdinSource, StdinSource::Closed);
    EXPECT_EQ(c.exitCode, 0);

    c = ParseCase("program: p\nstdin: /dev/null\n", "");
    EXPECT_EQ(c.options.stdinSource, StdinSource::File);
    EXPECT_EQ(c.options.stdinPath, "/dev/null");
    // 0 stands for no limit, which is why a case may not ask for a limit of 0.
    EXPECT_EQ(c.options.fileSizeLimit, 0u);

    c = ParseCase("program: p\nstdout: temporary\nfile-size-limit: 1024\n", "");
    EXPECT_FALSE(c.compareOut);
    EXPECT_EQ(c.options.stdoutSink, StdoutSink::TemporaryFile);
    EXPECT_EQ(c.options.fileSizeLimit, 1024u);
}

TEST(Transcript, RejectsMalformedCases)
{
    // Some of these lines are good alone and wrong together, such as input for a closed standard
    // input or expected output that goes to a device. An exit code of 256 is one more than a byte
    // can hold.
    const char* cases[] = {
        "in: 1\n",  // no program
        "program: p\nprogram: q\n",
        "program: p\nshout: hi\n",
        "program: p\nout:x\n",
        "program: p\nno colon here\n",
        "program: p\nout: \\q\n",
        "program: p\nout: \\x4\n",
        "program: p\nout: tail\\\n",
        "program: p\nout: €\n",
        "program: p\nexit: one\n",
        "program: p\nexit: 256\n",
        "program: p\nstdin: closed\nin: 1\n",
        "program: p\nstdout: /dev/full\nout: x\n",
        "program: p\nfile-size-limit: 0\n",
        "program: p\nfile-size-limit: 1k\n",
    };
    for (const char* text : cases)
        EXPECT_THROW(ParseCase(text, ""), CaseError) << text;
}

TEST(CaseFile, ExpandsBlocksAndTables)
{
    // The block is used by a case and by a table, and the table's rows try an escape, outer blanks
    // and an empty field.
    const std::vector<NamedCase> cases = ParseCases("program: p\n"
                                                    "block: banner\n"
                                                    "out: ЛАБ\n"
                                                    "case: plain\n"
                                                    "use: banner\n"
                                                    "in: 1\n"
                                                    "exit: 2\n"
                                                    "# the columns in any line, {EXE} left to the case\n"
                                                    "table: name | x | code\n"
                                                    "use: banner\n"
                                                    "in-open: {x}\n"
                                                    "err: {x} in {EXE}\n"
                                                    "exit: {code}\n"
                                                    "row: first | a\\n | 3\n"
                                                    "row: blanks |  b  | 4\n"
                                                    "row: empty |  | 5\n",
                                                    ".exe", "unused");
    // One case and three rows, in the order of the file; the block adds none.
    ASSERT_EQ(cases.size(), 4u);
    EXPECT_EQ(cases[0].name, "plain");
    EXPECT_EQ(cases[0].transcript.program, "p");
    EXPECT_EQ(cases[0].transcript.out.bytes, "\x8B\x80\x81\r\n");
    EXPECT_EQ(cases[0].transcript.input, "1\n");
    EXPECT_EQ(cases[0].transcript.exitCode, 2);
    // The escape in the first row is resolved when the case is built, so it gives a bare LF even
    // in err, where only the line's own end is CR LF.
    const struct {
        const char* name;
        std::string input;
        std::string err;
        int exitCode;
    } rows[] = {
        {"first", "a\n", "a\n in p.exe\r\n", 3},
        {"blanks", " b ", " b  in p.exe\r\n", 4},
        {"empty", "", " in p.exe\r\n", 5},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        // The case "plain" comes first, so the rows start at 1.
        const NamedCase& c = cases[i + 1];
        EXPECT_EQ(c.name, rows[i].name);
        EXPECT_EQ(c.transcript.out.bytes, "\x8B\x80\x81\r\n") << c.name;
        EXPECT_EQ(c.transcript.input, rows[i].input) << c.name;
        EXPECT_EQ(c.transcript.err.bytes, rows[i].err) << c.name;
        EXPECT_EQ(c.transcript.exitCode, rows[i].exitCode) << c.name;
    }
}

TEST(CaseFile, AFileWithoutSectionsIsOneCase)
{
    const std::vector<NamedCase> cases = ParseCases("program: p\nin: 1\n", "", "sole");
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_EQ(cases[0].name, "sole");
    EXPECT_EQ(cases[0].transcript.input, "1\n");
}

TEST(CaseFile, RejectsMalformedFiles)
{
    // The rows without a note fail, in order, for an unknown column, a line after the rows, a
    // file-size limit in a table, the same in a block, a block that uses another, and a block
    // defined twice.
    const char* files[] = {
        "program: p\nin: 1\ncase: a\n",                       // an in line before the first section
        "case: a\nin: 1\n",                                   // no program
        "program: p\ncase: a b\n",                            // not a plain name
        "program: p\ncase: a\ncase: a\n",                     // a name twice
        "program: p\ncase: a\nexit: one\n",                   // a case in error
        "program: p\nrow: a\n",                               // a row outside a table
        "program: p\ntable: x | y\nrow: a | 1\n",             // no name column
        "program: p\ntable: name | x | x\nrow: a | 1 | 2\n",  // a column twice
        "program: p\ntable: name | x\nin: {x}\n",             // no rows
        "program: p\ntable: name | x\nin: {x}\nrow: a\n",     // a field too few
        "program: p\ntable: name | x\nin: {y}\nrow: a | 1\n",
        "program: p\ntable: name | x\nrow: a | 1\nin: {x}\n",
        "program: p\ntable: name | x\nfile-size-limit: 9\nrow: a | 1\n",
        "program: p\nblock: b\nfile-size-limit: 9\ncase: a\nuse: b\n",
        "program: p\ncase: a\nuse: b\n",                   // no such block
        "program: p\ncase: a\nuse: b\nblock: b\nin: 1\n",  // a block below its use
        "program: p\nblock: b\nin: 1\ncase: a\n",          // a block never used
        "program: p\nblock: b\nin: 1\nblock: c\nuse: b\ncase: a\nuse: c\n",
        "program: p\nblock: b\nin: 1\nblock: b\ncase: a\nuse: b\n",
    };
    for (const char* text : files)
        EXPECT_THROW(ParseCases(text, "", "x"), CaseError) << text;
}

TEST(Transcript, AddressPlacesTakeEightUpperCaseHexDigits)
{
    ExpectedBytes expected = ParseCase("program: p\nerr: at {ADDR}.\n", "").err;
    struct Row {
        const char* actual;
        std::size_t difference;
    };
    // An address is compared as a whole: a wrong digit anywhere in it is reported at its start,
    // byte 3. With nine digits the address itself is good, and the difference is at 3 + 8 = 11,
    // where the dot should be. The text is 14 bytes long, so surplus bytes differ from 14 on. The
    // H of the placeholder is no hex digit and does not match itself.
    const Row rows[] = {
        {"at 0040A1FF.\r\n", std::string::npos},
        {"at 0040a1ff.\r\n", 3},
        {"at HHHHHHHH.\r\n", 3},
        {"at 0040A1F.\r\n", 3},
        {"at 0040A1FF0.\r\n", 11},
        {"at 0040A1FF.\r\n\r\n", 14},
        {"at 0040", 3},
        {"", 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FirstDifference(expected, row.actual), row.difference) << row.actual;
}

TEST(Readable, PointsAtTheFirstDifference)
{
    std::string report = DescribeDifference("stdout", "a\r\n\x82\xA2\xA2\r\nc\r\n",
                                            "a\r\n\x82\xA2\xA0\r\nc\r\n", 5);
    EXPECT_NE(report.find("byte 5 (line 2, column 3)"), std::string::npos) << report;
    EXPECT_NE(report.find("expected   2 | Ввв\\r\\n"), std::string::npos) << report;
    EXPECT_NE(report.find("actual     2 | Вва\\r\\n"), std::string::npos) << report;
    // The way back from output to a case file: an empty line gives a bare out:, and a last line
    // without CR LF gives out-open.
    EXPECT_EQ(AsCaseLines("out", "\r\nY = 1\r\n\x82\xA2\xA5\xA4\xA8\xE2\xA5 X = "),
              "out:\nout: Y = 1\nout-open: Введите X = \n");
}

TEST(RunProgram, CapturesOutputsAndExitCode)
{
    // Input, both outputs and the exit code in one run, so that a mix-up between the two streams
    // would show.
    RunResult r = Shell("read a; echo \"out $a\"; echo err >&2; exit 3", "x\n");
    EXPECT_EQ(r.out, "out x\n");
    EXPECT_EQ(r.err, "err\n");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_FALSE(r.signaled);
    EXPECT_FALSE(r.timedOut);
}

TEST(RunProgram, ReportsDeathBySignalAndTimeout)
{
    // The shell sends the signal to itself, so it is the started program that dies and not a child
    // of it.
    RunResult killed = Shell("kill -TERM $$");
    EXPECT_TRUE(killed.signaled);
    EXPECT_EQ(killed.signal, SIGTERM);
    // rfind from position 0 tests the beginning only and leaves the rest of the text free.
    EXPECT_EQ(DescribeEnd(killed).rfind("killed by signal 15", 0), 0u);

    RunOptions brief;
    brief.timeout = 200ms;
    // The sleep is a child of the shell and inherits its output pipes, so the run that passes its
    // time limit consists of two processes.
    RunResult hung = Shell("sleep 30 & wait", "", brief);
    EXPECT_TRUE(hung.timedOut);
    EXPECT_EQ(DescribeEnd(hung), "timed out");
}

TEST(RunProgram, PassesLargeInputAndOutputWithoutDeadlock)
{
    // 8 MiB is far more than a pipe holds. cat writes while it still reads, so a runner that sent
    // all the input before reading any output would block, and cat with it.
    std::string big(8 << 20, 'z');
    RunResult r = Shell("cat; cat /dev/null >&2", big);
    EXPECT_EQ(r.out.size(), big.size());
    EXPECT_EQ(r.out, big);
    EXPECT_EQ(r.exitCode, 0);
}

TEST(RunProgram, SurvivesAProgramThatIgnoresItsInput)
{
    // The shell closes its input at once, so most of the 1 MiB has no reader. The failed write
    // must end neither the test process nor the run.
    RunResult r = Shell("exec 0<&-; echo done", std::string(1 << 20, 'q'));
    EXPECT_EQ(r.out, "done\n");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(RunProgram, RedirectsStandardInputAndOutput)
{
    RunOptions full;
    // Every write to /dev/full fails for want of space, so echo gives status 1. The text is
    // searched rather than compared, because the shell may add a message of its own.
    full.stdoutSink = StdoutSink::File;
    full.stdoutPath = "/dev/full";
    RunResult r = Shell("echo lost; echo status $? >&2", "", full);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("status 1"), std::string::npos) << r.err;

    RunOptions fromFile;
    fromFile.stdinSource = StdinSource::File;
    fromFile.stdinPath = "/dev/null";
    // The input text is given on purpose: with a file as the source it must not arrive, and wc
    // counts 0 bytes.
    EXPECT_EQ(Shell("wc -c", "ignored", fromFile).out, "0\n");

    RunOptions closed;
    closed.stdinSource = StdinSource::Closed;
    // Linux lists the open descriptors of a process there, which tells a closed input from an
    // empty one.
    EXPECT_EQ(Shell("if [ -e /proc/self/fd/0 ]; then echo open; else echo closed; fi", "", closed).out, "closed\n");
}

TEST(RunProgram, LimitsTheFileSizeOfTheProgramOnly)
{
    // The 5000 bytes pass the limit of 1024, and the status of head goes to standard error, which
    // is no file under the limit.
    RunOptions limited;
    limited.stdoutSink = StdoutSink::TemporaryFile;
    limited.fileSizeLimit = 1024;
    // Past the limit the write fails, or SIGXFSZ (shell status 153) kills.
    const char* script = "head -c 5000 /dev/zero 2>/dev/null; echo $? >&2";
    // An ignored signal stays ignored in head, so its write fails and it ends with 1. Without the
    // trap SIGXFSZ, number 25, kills it, and the shell reports 128 + 25 = 153.
    EXPECT_EQ(Shell(std::string("trap '' XFSZ; ") + script, "", limited).err, "1\n");
    EXPECT_EQ(Shell(script, "", limited).err, "153\n");

    // Run after the limited ones: a limit set on the test process itself would still hold here and
    // make the status other than 0.
    RunOptions unlimited;
    unlimited.stdoutSink = StdoutSink::TemporaryFile;
    EXPECT_EQ(Shell(script, "", unlimited).err, "0\n");
}

TEST(RunProgram, GivesAPipeWithoutReaderOrNoStandardOutputAtAll)
{
    RunOptions gone;
    gone.stdoutSink = StdoutSink::PipeWithoutReader;
    // With SIGPIPE ignored the write fails and the shell lives on to report it; without the trap,
    // as in the second run, the signal kills the shell.
    RunResult r = Shell("trap '' PIPE; echo lost; echo status $? >&2", "", gone);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("status 1"), std::string::npos) << r.err;
    EXPECT_TRUE(Shell("echo lost", "", gone).signaled);

    RunOptions closed;
    closed.stdoutSink = StdoutSink::Closed;
    // The answer goes to standard error, since there is no standard output to carry it.
    EXPECT_EQ(Shell("if [ -e /proc/self/fd/1 ]; then echo open >&2; else echo closed >&2; fi", "", closed).err,
              "closed\n");
}

TEST(RunProgram, ClosesTheReaderAtTheCap)
{
    RunOptions capped;
    capped.stdoutCap = 1000;
    // yes writes without end, so the script can finish only when the reader is closed. The trap
    // turns SIGPIPE into a failed write, which ends yes and lets the shell print its last line.
    RunResult r = Shell("trap '' PIPE; yes 2>/dev/null; echo ended >&2", "", capped);
    EXPECT_TRUE(r.stdoutCapped);
    // More than the cap is expected back: the cap tells when to stop reading and does not cut the
    // output to that length.
    EXPECT_GT(r.out.size(), 1000u);
    EXPECT_EQ(r.err, "ended\n");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(RunProgram, PutsEntriesInTheEnvironment)
{
    RunOptions options;
    options.environment = {"HOME=/elsewhere", "LABS_HARNESS_PROBE=1"};
    // grep counts the HOME entries: 1 means that the new value replaced the old one instead of
    // standing beside it.
    EXPECT_EQ(Shell("echo $HOME $LABS_HARNESS_PROBE; env | grep -c '^HOME='", "", options).out,
              "/elsewhere 1\n1\n");
    // A second run without options shows that the entry did not stay in the test's own
    // environment.
    EXPECT_EQ(Shell("echo ${LABS_HARNESS_PROBE:-unset}").out, "unset\n");
}

TEST(RunProgram, MeasuresThePeakMemoryOfTheProgram)
{
    RunResult small = Shell("exit 0");
    // The shell keeps 30,000,000 bytes in a variable, about 29,300 KB, so a difference of 25,000
    // KB leaves some room. tr replaces the zero bytes, which a shell variable cannot hold.
    RunResult large = Shell("x=$(head -c 30000000 /dev/zero | tr '\\0' a); echo ${#x}");
    EXPECT_EQ(large.out, "30000000\n");
    // The peak also counts what the program shared with this process
    // until its exec, so only the difference tells.
    EXPECT_GT(small.peakRssKb, 0);
    EXPECT_GT(large.peakRssKb, small.peakRssKb + 25000);
}

TEST(RunProgram, ThrowsWhenTheProgramCannotStart)
{
    // A program that cannot start is told by an exception, not by an exit code that could be taken
    // for the program's own.
    EXPECT_THROW(RunProgram({"/nonexistent/program"}, "", {}), std::runtime_error);
}

TEST(Reports, TellTheRuntimeErrorLineAndItsCode)
{
    EXPECT_EQ(RuntimeErrorCode("Runtime error 106 at 0040A1F3\r\n"), 106);
    // The code is padded with blanks on the left to three places.
    EXPECT_EQ(RuntimeErrorCode("Runtime error   9 at 00000000\r\n"), 9);
    // Each text breaks one part of the form: small hex digits, a missing CR, seven digits, a blank
    // inside the code, no code, and another word before the address.
    for (const char* bad : {"Runtime error 106 at 0040a1f3\r\n", "Runtime error 106 at 0040A1F3\n",
                            "Runtime error 106 at 0040A1F\r\n", "Runtime error  1 6 at 0040A1F3\r\n",
                            "Runtime error     at 0040A1F3\r\n", "Runtime error 106 on 0040A1F3\r\n"})
        EXPECT_EQ(RuntimeErrorCode(bad), -1) << bad;
    // Text may come before the line, but nothing may follow it, and the code must be the one asked
    // for.
    EXPECT_TRUE(EndsWithRuntimeErrorLine("prompt\r\nRuntime error 201 at 00000000\r\n", 201));
    EXPECT_FALSE(EndsWithRuntimeErrorLine("prompt\r\nRuntime error 201 at 00000000\r\n", 203));
    EXPECT_FALSE(EndsWithRuntimeErrorLine("Runtime error 201 at 00000000\r\nmore", 201));
}

TEST(Reports, TakeTheExceptionReportApart)
{
    ExceptionReport report;
    ASSERT_TRUE(ParseExceptionReport(
        "Exception EInOutError in module branchcalc.exe at 0001A2B3.\r\nInvalid numeric input.\r\n\r\n", report));
    EXPECT_EQ(report.className, "EInOutError");
    EXPECT_EQ(report.module, "branchcalc.exe");
    // The dot that ends the message line belongs to the form of the report and not to the message.
    EXPECT_EQ(report.message, "Invalid numeric input");
    EXPECT_TRUE(IsExceptionReport("Exception EOverflow in module a at 00000000.\r\nFloating point overflow.\r\n\r\n",
                                  "EOverflow", "a", "Floating point overflow"));
    // In order: no dot after the message, none after the address, a digit that is not hex, an
    // empty module name, no blank line at the end, a message of two lines, no module, and no more
    // than the first word.
    for (const char* bad : {
             "Exception EOverflow in module a at 00000000.\r\nFloating point overflow\r\n\r\n",
             "Exception EOverflow in module a at 00000000\r\nFloating point overflow.\r\n\r\n",
             "Exception EOverflow in module a at 0000000g.\r\nFloating point overflow.\r\n\r\n",
             "Exception EOverflow in module  at 00000000.\r\nFloating point overflow.\r\n\r\n",
             "Exception EOverflow in module a at 00000000.\r\nFloating point overflow.\r\n",
             "Exception EOverflow in module a at 00000000.\r\nFloating\r\npoint overflow.\r\n\r\n",
             "Exception EOverflow at 00000000.\r\n.\r\n\r\n",
             "Exception .\r\n\r\n",
         }) {
        EXPECT_FALSE(ParseExceptionReport(bad, report)) << bad;
    }
}

TEST(TerminalSession, ShowsThePromptBeforeInputAndTakesALine)
{
    // The prompt is printed only if both standard input and output are terminals, so waiting for
    // it tests that too.
    TerminalSession t({"/bin/sh", "-c", "[ -t 0 ] && [ -t 1 ] && printf 'name? '; read x; echo \"hi $x\"; exit 4"});
    EXPECT_EQ(t.ReadUntil("name? ", 10s), "name? ");
    t.Type("bob\n");
    RunResult r = t.Finish(10s);
    // What ReadUntil has returned is not given again, so the prompt is missing here.
    EXPECT_EQ(r.out, "hi bob\n");  // neither echoed nor turned into CR LF
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_FALSE(r.timedOut);
}

TEST(TerminalSession, KillsAProgramThatDoesNotEnd)
{
    TerminalSession t({"/bin/sh", "-c", "read x; sleep 30"});
    // The line lets read return, so it is the sleep that Finish has to cut short after 200 ms.
    t.Type("\n");
    RunResult r = t.Finish(200ms);
    EXPECT_TRUE(r.timedOut);
}

TEST(TerminalSession, GivesTheWindowSizeAndItsChanges)
{
    TerminalSession t({"/bin/sh", "-c", "stty size; read x; stty size"}, {.rows = 33, .cols = 101});
    std::string shown;
    // Waits for the first size before changing it; otherwise the shell might start late and print
    // the new size twice.
    ASSERT_TRUE(t.Await(shown, "33 101\n", 0, 10s)) << shown;
    t.Resize(40, 120);
    t.Type("\n");
    // read holds the second stty back until the line is typed, which is after the resize.
    EXPECT_EQ(t.Finish(10s).out, "40 120\n");
}

TEST(TerminalSession, TellsWhetherTheProgramLeftTheSettingsAsItFoundThem)
{
    // As a terminal window starts: its echo, and CR LF for LF.
    TerminalSession kept({"/bin/sh", "-c", "stty -echo; echo off; stty echo"}, {.programsOwnBytes = false});
    // The LF that echo writes comes out as CR LF, because this session keeps a terminal's usual
    // output setting.
    EXPECT_EQ(kept.Finish(10s).out, "off\r\n");
    EXPECT_TRUE(kept.SettingsAsAtStart());
    // The counterpart: echo is turned off and left so, and the comparison must notice it although
    // the program ended normally.
    TerminalSession changed({"/bin/sh", "-c", "stty -echo"}, {.programsOwnBytes = false});
    EXPECT_EQ(changed.Finish(10s).exitCode, 0);
    EXPECT_FALSE(changed.SettingsAsAtStart());
}

TEST(TerminalSession, EndsWithTheProgramThoughAChildOfItsKeepsTheTerminal)
{
    // The child ignores the hang-up that the end of the shell can bring, and exec keeps that, so
    // the sleep holds the terminal open for 30 s. Finish must go by the end of the shell and not
    // wait for the terminal to close.
    TerminalSession t({"/bin/sh", "-c", "sh -c 'trap \"\" HUP; echo child; exec sleep 30' & read x; exit 3"});
    // The child prints only after its trap is set, so the shell is not let go too early.
    EXPECT_EQ(t.ReadUntil("child\n", 10s), "child\n");
    // Taken while the session still runs, for the clean-up at the end: a negative number makes
    // kill reach the whole process group, and with it the sleep left behind.
    const pid_t group = t.Pid();
    t.Type("\n");
    RunResult r = t.Finish(10s);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 3);
    ::kill(-group, SIGKILL);
}

}  // namespace
}  // namespace harness
