// The dialogue operations: the only way the programs read and write, and
// the check that ends a program on a failed read or write.
//
// The dialogue's own operations are WriteText, WriteNewLine, WriteReal,
// WriteInteger, WriteBoolean, WriteChar, FlushOutput, ReadReal,
// ReadInteger, ReadAnswer, SkipLine, CheckIO, SayLine and Ask. The layer
// adds WriteBanner and AskToContinue, the banner and the continuation
// prompt that several programs share, and NumberMetEnd and
// SetReadBeyondEnd for a question that cannot be answered once the input
// has ended. Brought in from the headers below, and no part of the
// dialogue: Ansi (ansi.h), the Windows-1251 form of a literal; ToConsoleText
// (onverter.h), the recoding; Extended (extended.h), the type of the reals
// read and written; RunError and Failure (failure.h), the run-time error
// report. What else a program uses it includes itself: StoreDouble
// (double_store.h), the math functions (xmath.h), EnsureMemory
// (memory_check.h).
#pragma once

#include <cstdint>
#include <string>

#include "ansi.h"
#include "extended.h"
#include "failure.h"
#include "onverter.h"

void WriteText(const std::string& text);
void WriteNewLine();  // CR LF, then FlushOutput
void WriteReal(Extended value, int width, int decimals);
void WriteInteger(std::int32_t value);
void WriteBoolean(bool value);
void WriteChar(char c);
// Writes out the buffered bytes only when standard output is a character
// device; for a file or a pipe it does nothing.
void FlushOutput();

// One number token; 0 at the end of input. A token that is not a number
// sets the I/O result to 106. A real beyond the extended range is an
// overflow fault at once.
Extended ReadReal();
std::int32_t ReadInteger();

// The rest of the current line without its line end; never trimmed or recoded.
std::string ReadAnswer();

// Discards the rest of the current line and its line end.
void SkipLine();

// Whether the last ReadReal or ReadInteger met the end of input where its
// token should have begun, and so gave 0 without reading one. A token that
// the end of input follows was read: the end shows at the next read.
bool NumberMetEnd();

// Stores ioresult::kReadBeyondEnd (100, "Read beyond end of file") as the
// I/O result, for the next CheckIO to report: how a program ends whose
// question can no longer be answered.
void SetReadBeyondEnd();

// Ends the program through the failure report if the I/O result is not 0.
void CheckIO();

// ToConsoleText, WriteText, WriteNewLine, CheckIO.
void SayLine(const std::string& text);

// ToConsoleText, WriteText, FlushOutput, CheckIO: the answer is typed behind it.
void Ask(const std::string& text);

// The banner of the programs that have one: an empty line, the Frame line,
// the program's title line (Windows-1251, recoded here), the title line all
// of them share, the Frame line again; one check after each line.
void WriteBanner(const std::string& title);

// The continuation prompt of the programs that repeat their dialogue: Ask
// of "   Продолжим тестирование? Y/N ", then ReadAnswer, SkipLine and
// CheckIO. Gives the answer, on which the dialogue runs again only when it
// is exactly "Y" or "y".
std::string AskToContinue();
