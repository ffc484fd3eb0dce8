#include "dialogue.h"

#include "digits.h"
#include "failure.h"
#include "io_result.h"
#include "memory_check.h"
#include "numtext.h"
#include "os.h"
#include "program_run.h"
#include "stdfiles.h"
#include "tokens.h"

namespace {

constexpr auto kFrame = Ansi("   #-------------------------------------------------------#");
constexpr auto kSharedTitle = Ansi("   |  Организация разветвляющихся вычислительных процессов |");
constexpr auto kContinue = Ansi("   Продолжим тестирование? Y/N ");

// Whether the last number read met the end of input before its token.
bool numberMissing = false;

// In a process the run's normal end comes after main, here.
struct EndAtExit {
    ~EndAtExit() { EndProgramRun(); }
} endAtExit;

void CheckIOAt(const void* site)
{
    if (InOutRes != 0)
        RunError(Failure::InOut, InOutRes, site);
}

// Every byte of code 32 or less goes: blanks, tabs, line ends, empty lines.
// Returns false at the end of input.
bool SkipBlanks()
{
    for (;;) {
        int b = PeekByte();
        if (b < 0)
            return false;
        if (b > ' ')
            return true;
        TakeByte();
    }
}

// The run of bytes above 32, cut after `limit`; the rest stays unread.
std::string ReadToken(std::size_t limit)
{
    std::string token;
    while (token.size() < limit) {
        int b = PeekByte();
        if (b <= ' ')
            break;
        token.push_back(static_cast<char>(b));
        TakeByte();
    }
    return token;
}

}  // namespace

void StartProgramRun()
{
    ResetStandardFiles();
    ExtendedFlags = 0;
    numberMissing = false;
}

void EndProgramRun()
{
    if (WritePending() != 0)
        RunError(Failure::InOut, InOutRes, nullptr);
}

void WriteText(const std::string& text)
{
    PutBytes(text.data(), text.size());
}

void WriteNewLine()
{
    PutBytes("\r\n", 2);
    FlushOutput();
}

void WriteReal(Extended value, int width, int decimals)
{
    WriteText(RealText(value, width, decimals));
}

void WriteInteger(std::int32_t value)
{
    // Straight into the output buffer while it has room for any integer.
    if (char* room = OutputRoom(kIntegerTextMax)) {
        TakeOutput(static_cast<std::size_t>(WriteIntegerText(room, value) - room));
        return;
    }
    char text[kIntegerTextMax];
    PutBytes(text, static_cast<std::size_t>(WriteIntegerText(text, value) - text));
}

void WriteBoolean(bool value)
{
    WriteText(value ? "TRUE" : "FALSE");
}

void WriteChar(char c)
{
    PutBytes(&c, 1);
}

void FlushOutput()
{
    FlushToDevice();
}

REPORTS_CALLER Extended ReadReal()
{
    numberMissing = !SkipBlanks();
    if (numberMissing)
        return Extended(0);
    RealToken token = ConvertReal(ReadToken(kRealTokenMax));
    if (!token.valid) {
        InOutRes = ioresult::kInvalidNumeric;
        return Extended(0);
    }
    // Beyond the extended range no double store could take it either.
    if (IsInfinite(token.value))
        RunError(Failure::Overflow, 0, OS_CALLER_SITE());
    return token.value;
}

std::int32_t ReadInteger()
{
    numberMissing = !SkipBlanks();
    if (numberMissing)
        return 0;
    IntegerToken token = ConvertInteger(ReadToken(kIntegerTokenMax));
    if (!token.valid) {
        InOutRes = ioresult::kInvalidNumeric;
        return 0;
    }
    return token.value;
}

REPORTS_CALLER std::string ReadAnswer()
{
    std::string answer;
    for (;;) {
        int b = PeekByte();
        if (b < 0 || b == '\n')
            return answer;
        TakeByte();
        if (b == '\r') {
            // CR LF ends the line; a CR alone is dropped.
            if (PeekByte() == '\n')
                return answer;
            continue;
        }
        // An answer has no length limit but the memory's: a line beyond it
        // ends the program through the report. The answer grows by doubling,
        // and each larger block is made sure of first.
        if (answer.size() == answer.capacity()) {
            std::size_t larger = answer.capacity() * 2 + 1;
            EnsureMemory(larger + 1, OS_CALLER_SITE());
            answer.reserve(larger);
        }
        answer.push_back(static_cast<char>(b));
    }
}

void SkipLine()
{
    for (;;) {
        int b = PeekByte();
        if (b < 0)
            return;
        TakeByte();
        if (b == '\n')
            return;
    }
}

bool NumberMetEnd()
{
    return numberMissing;
}

void SetReadBeyondEnd()
{
    InOutRes = ioresult::kReadBeyondEnd;
}

REPORTS_CALLER void CheckIO()
{
    CheckIOAt(OS_CALLER_SITE());
}

REPORTS_CALLER void SayLine(const std::string& text)
{
    WriteText(ToConsoleText(text));
    WriteNewLine();
    CheckIOAt(OS_CALLER_SITE());
}

REPORTS_CALLER void Ask(const std::string& text)
{
    WriteText(ToConsoleText(text));
    FlushOutput();
    CheckIOAt(OS_CALLER_SITE());
}

std::string AskToContinue()
{
    Ask(kContinue);
    std::string answer = ReadAnswer();
    SkipLine();
    CheckIO();
    return answer;
}

void WriteBanner(const std::string& title)
{
    WriteNewLine();
    CheckIO();
    WriteText(kFrame);
    WriteNewLine();
    CheckIO();
    SayLine(title);
    SayLine(kSharedTitle);
    WriteText(kFrame);
    WriteNewLine();
    CheckIO();
}
