// The buffered standard files and the dialogue reads and writes over them,
// fed and drained through the hooks instead of the process's handles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "dialogue.h"
#include "harness/report_matchers.h"
#include "stdfiles.h"

namespace {

const std::string kModule = std::string("console_tests") + LABS_EXE_SUFFIX;

// One object holds what the hooks give and what they collect. Start replaces it whole, so no
// input, recorded write or error setting passes from one test to the next.
struct Feed {
    std::string input;
    std::size_t position = 0;
    std::size_t chunk = 128;  // the most one system read gives
    int readCalls = 0;
    // Zero here means that used-up input is a plain end, not a failure.
    int failWith = 0;  // a read error number to give once the input is used up

    std::vector<std::string> writes;
    int writeError = 0;
    bool device = false;
};

Feed feed;

// Returning 0 with got left at 0 is how the hook reports the end of the input. An error number
// comes out only once all the input has been handed over, so text before a failure can still be
// read.
int FeedRead(char* buffer, std::size_t size, std::size_t& got)
{
    ++feed.readCalls;
    got = 0;
    if (feed.position == feed.input.size() && feed.failWith != 0)
        return feed.failWith;
    // At the end the third term is 0, so nothing is copied and got stays 0.
    std::size_t n = std::min({size, feed.chunk, feed.input.size() - feed.position});
    feed.input.copy(buffer, n, feed.position);
    feed.position += n;
    got = n;
    return 0;
}

int FeedWrite(const char* bytes, std::size_t size)
{
    feed.writes.emplace_back(bytes, size);
    return feed.writeError;
}

bool FeedDevice()
{
    return feed.device;
}

class StdFiles : public ::testing::Test {
protected:
    void Start(std::string input)
    {
        feed = Feed();
        feed.input = std::move(input);
        ResetStandardFiles({FeedRead, FeedWrite, FeedDevice});
    }
    void TearDown() override
    {
        // Moves what the test left buffered into feed.writes before the files are reset, so that
        // no output is still pending when the next test starts.
        WritePending();
        ResetStandardFiles({FeedRead, FeedWrite, FeedDevice});
    }
    // Drains the buffer before joining the pieces, and so may add an entry to feed.writes. A test
    // that counts pieces must do so before this call.
    static std::string Written()
    {
        WritePending();
        std::string all;
        for (const std::string& w : feed.writes)
            all += w;
        return all;
    }
};

TEST_F(StdFiles, NumberReadsSkipBlanksTabsAndEmptyLines)
{
    // Three empty or blank lines, then a tab and a blank, come before the token. The read stops
    // behind 12.5, so SkipLine has the rest of that line to drop.
    Start("\n\r\n  \t\n\t 12.5 rest of line\nnext line\n");
    EXPECT_TRUE(ReadReal() == Extended(12.5));
    SkipLine();
    EXPECT_EQ(ReadAnswer(), "next line");
    EXPECT_EQ(InOutRes, 0);
}

TEST_F(StdFiles, AcceptsLfAndCrLfLineEnds)
{
    Start("3\r\nY\r\n-7\nyes\n");
    EXPECT_TRUE(ReadReal() == Extended(3.0));
    SkipLine();
    EXPECT_EQ(ReadAnswer(), "Y");
    SkipLine();
    EXPECT_EQ(ReadInteger(), -7);
    SkipLine();
    EXPECT_EQ(ReadAnswer(), "yes");
    SkipLine();
    EXPECT_EQ(ReadAnswer(), "");
}

TEST_F(StdFiles, CrLfSplitAcrossTheBufferBoundary)
{
    // The CR is the last byte of the first 128-byte fill, its LF the first of the next.
    Start(std::string(127, 'a') + "\r\nY\n");
    EXPECT_EQ(ReadAnswer(), std::string(127, 'a'));
    // This must pass the CR and the LF as one line end. An LF taken for a line of its own would
    // make the next answer empty instead of Y.
    SkipLine();
    EXPECT_EQ(ReadAnswer(), "Y");
}

TEST_F(StdFiles, ALoneCrInsideAnAnswerIsDropped)
{
    // The blanks around y stay in the answer: only number reads skip them.
    Start("ab\rcd\r\n y \n");
    EXPECT_EQ(ReadAnswer(), "abcd");
    SkipLine();
    EXPECT_EQ(ReadAnswer(), " y ");
}

TEST_F(StdFiles, CtrlZEndsTheInputForGood)
{
    // The literal is split because a hex escape takes every hex digit after it, so an unsplit 7
    // would become part of the escape.
    Start("5\x1A"
          "7\n8\n");
    EXPECT_TRUE(ReadReal() == Extended(5.0));
    SkipLine();
    EXPECT_TRUE(ReadReal() == Extended(0.0));
    EXPECT_EQ(ReadInteger(), 0);
    EXPECT_EQ(ReadAnswer(), "");
    SkipLine();
    EXPECT_EQ(InOutRes, 0);
}

TEST_F(StdFiles, EndOfInputIsFinalAndNeverReadAgain)
{
    Start("1\n");
    EXPECT_TRUE(ReadReal() == Extended(1.0));
    SkipLine();
    EXPECT_TRUE(ReadReal() == Extended(0.0));
    // Counted after the read that met the end, since that one may still have to call the hook.
    // None of the reads in the loop may.
    int calls = feed.readCalls;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(ReadReal() == Extended(0.0));
        EXPECT_EQ(ReadInteger(), 0);
        EXPECT_EQ(ReadAnswer(), "");
        SkipLine();
    }
    EXPECT_EQ(feed.readCalls, calls);
    EXPECT_EQ(InOutRes, 0);
}

TEST_F(StdFiles, ANumberReadMeetsTheEndOnlyWhenNoTokenIsLeft)
{
    // A token 0 and the end of the input both give the value 0, so NumberMetEnd is what tells them
    // apart. In "-3 junk" the first read gets its token, SkipLine drops the rest, and the second
    // read finds nothing.
    const struct {
        const char* input;
        bool metEnd;        // the first read
        bool secondMetEnd;  // the read after it
    } rows[] = {
        {"0", false, true}, {"-3 junk", false, true}, {"0\x1A", false, true},
        {"", true, true},   {" \r\n\t", true, true},  {"1\n2\n", false, false},
    };
    for (const auto& row : rows) {
        Start(row.input);
        ReadInteger();
        SkipLine();
        EXPECT_EQ(NumberMetEnd(), row.metEnd) << row.input;
        ReadReal();
        SkipLine();
        EXPECT_EQ(NumberMetEnd(), row.secondMetEnd) << row.input;
        EXPECT_EQ(InOutRes, 0);
    }
}

TEST_F(StdFiles, ReadBeyondEndIsStoredForTheNextCheck)
{
    Start("");
    SetReadBeyondEnd();
    EXPECT_EQ(InOutRes, 100);
    // The statement runs in a child process, so the exit does not end the test program.
    EXPECT_EXIT(CheckIO(), ::testing::ExitedWithCode(1),
                harness::IsExceptionReportOf("EInOutError", kModule, "Read beyond end of file"));
}

TEST_F(StdFiles, AFailedReadSetsTheIoResultAndEndsTheInput)
{
    Start("");
    feed.failWith = 21;  // as a read on a directory
    EXPECT_TRUE(ReadReal() == Extended(0.0));
    EXPECT_EQ(InOutRes, 21);
    // The hook would go on returning 21, so an unchanged count shows that the failure is not tried
    // again.
    int calls = feed.readCalls;
    SkipLine();
    EXPECT_EQ(ReadAnswer(), "");
    EXPECT_EQ(feed.readCalls, calls);
}

TEST_F(StdFiles, LongTokensAreCutAndTheRestStaysUnread)
{
    // A real token is cut at 64 characters, which leaves six of the 70 ones. An integer token is
    // cut at 32, which leaves eight of the 40 twos.
    Start(std::string(70, '1') + "\n" + std::string(40, '2') + "\n");
    EXPECT_TRUE(ReadReal() > Extended(1e63));
    EXPECT_EQ(ReadAnswer(), "111111");
    SkipLine();
    // 32 digits of 2 are far out of the integer range.
    ReadInteger();
    EXPECT_EQ(InOutRes, 106);
    EXPECT_EQ(ReadAnswer(), "22222222");
}

TEST_F(StdFiles, AnInvalidTokenSets106AndTheLineGoesOn)
{
    // The token runs up to the blank, comma included, so the whole of "1,5" is consumed as invalid
    // and the answer starts at the blank.
    Start("1,5 x\n2\n");
    ReadReal();
    EXPECT_EQ(InOutRes, 106);
    EXPECT_EQ(ReadAnswer(), " x");
}

TEST_F(StdFiles, OutputLeavesInPiecesOf128BytesWhenNotADevice)
{
    Start("");
    WriteText(std::string(300, 'x'));
    WriteNewLine();
    FlushOutput();
    // 302 bytes make two full pieces and 46 bytes over. FlushOutput leaves those 46 in the buffer,
    // as the output is not a device, and Written sends them.
    ASSERT_EQ(feed.writes.size(), 2u);
    EXPECT_EQ(feed.writes[0].size(), 128u);
    EXPECT_EQ(feed.writes[1].size(), 128u);
    EXPECT_EQ(Written(), std::string(300, 'x') + "\r\n");
    EXPECT_EQ(feed.writes.back().size(), 46u);
}

// Integers of every length written at every place of the buffer, those
// that fit and those that run over its end: the same bytes as one text,
// in pieces of 128.
TEST_F(StdFiles, IntegersGoOutInPiecesOf128BytesWhereverTheyFall)
{
    Start("");
    // The least integer is written as a difference because 2147483648 does not fit an int.
    const std::int32_t values[] = {0, 7, 42, 999, 1000, -5, 123456, -2147483647 - 1, 2147483647};
    std::string expected;
    // One round writes 49 bytes, an odd number, so each of the 40 rounds starts at a different
    // place in the 128-byte buffer.
    for (int round = 0; round < 40; ++round) {
        for (std::int32_t v : values) {
            WriteInteger(v);
            WriteChar(' ');
            FlushOutput();
            expected += std::to_string(v) + ' ';
        }
    }
    // 40 rounds give 1960 bytes: 15 full pieces, with 40 bytes left for Written to drain.
    const std::size_t pieces = expected.size() / 128;
    ASSERT_EQ(feed.writes.size(), pieces);
    for (const std::string& w : feed.writes)
        EXPECT_EQ(w.size(), 128u);
    EXPECT_EQ(Written(), expected);
}

TEST_F(StdFiles, ADeviceGetsEveryFlush)
{
    Start("");
    feed.device = true;
    Ask("Q ");
    ASSERT_EQ(feed.writes.size(), 1u);
    EXPECT_EQ(feed.writes[0], "Q ");
    WriteInteger(-2147483647 - 1);
    WriteChar(' ');
    WriteBoolean(true);
    WriteBoolean(false);
    // Ask flushed by itself, but these writes wait in the buffer until WriteNewLine sends them as
    // one piece.
    EXPECT_EQ(feed.writes.size(), 1u);
    WriteNewLine();
    ASSERT_EQ(feed.writes.size(), 2u);
    EXPECT_EQ(feed.writes[1], "-2147483648 TRUEFALSE\r\n");
}

TEST_F(StdFiles, SayLineAndAskRecodeTheirText)
{
    Start("");
    SayLine(Ansi("Дано:"));
    Ask(Ansi("Ответ: "));
    WriteReal(1, 2, 0);
    // Each Cyrillic letter goes out as one byte, while the colon and the blank are unchanged. Of
    // the two blanks before the 1, one ends the prompt and the other pads the number to width 2.
    EXPECT_EQ(Written(), "\x84\xA0\xAD\xAE:\r\n\x8E\xE2\xA2\xA5\xE2:  1");
}

TEST_F(StdFiles, AFailedWriteIsRecordedAndOperationsGoOn)
{
    Start("");
    feed.device = true;
    feed.writeError = 101;
    WriteText("a");
    WriteNewLine();
    EXPECT_EQ(InOutRes, 101);
    feed.writeError = 0;
    WriteText("b");
    WriteNewLine();
    // The last write holds only the second line, so bytes that failed to go out are not sent
    // again. The stored 101 outlives the later success.
    EXPECT_EQ(feed.writes.back(), "b\r\n");
    EXPECT_EQ(InOutRes, 101);
}

TEST_F(StdFiles, CheckIOEndsThroughTheExceptionReport)
{
    Start("abc\n");
    EXPECT_EXIT(
        {
            ReadReal();
            SkipLine();
            CheckIO();
        },
        ::testing::ExitedWithCode(1),
        harness::IsExceptionReportOf("EInOutError", kModule, "Invalid numeric input"));
}

TEST_F(StdFiles, PendingBytesThatCannotGoOutAtTheNormalEndEndThroughTheReport)
{
    Start("");
    EXPECT_EXIT(
        {
            feed.writeError = 101;
            WriteText("last line");
            WriteNewLine();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), harness::IsExceptionReportOf("EInOutError", kModule, "Disk full"));
}

TEST_F(StdFiles, EachIoResultHasItsMessage)
{
    const struct {
        int code;
        const char* line;
    } rows[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
        {1450, "I/O error 1450"},
    };
    Start("");
    // InOutRes is set in a child process for each row, so no code carries over to the next one.
    for (const auto& row : rows) {
        EXPECT_EXIT(
            {
                InOutRes = row.code;
                CheckIO();
            },
            ::testing::ExitedWithCode(1), harness::IsExceptionReportOf("EInOutError", kModule, row.line))
            << row.code;
    }
}

}  // namespace
