// The dialogue operations: the only way the programs read and write.
#pragma once

#include <cstdint>
#include <string>

#include "ansi.h"
#include "extended.h"
#include "onverter.h"
#include "textfile.h"

void WriteText(const std::string& text);
void WriteNewLine();  // CR LF, then FlushOutput
void WriteReal(Extended value, int width, int decimals);
void WriteInteger(std::int32_t value);
void WriteBoolean(bool value);
void WriteChar(char c);
void FlushOutput();  // writes out only when standard output is a character device

// One number token; 0 at the end of input. A token that is not a number
// sets the I/O result to 106. A real beyond the extended range is an
// overflow fault at once.
Extended ReadReal();
std::int32_t ReadInteger();

// The rest of the current line without its line end; never trimmed or recoded.
std::string ReadAnswer();

// Discards the rest of the current line and its line end.
void SkipLine();

// Whether a read has met the end of input; once it has, it always will.
bool EndOfInput();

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
