// A transcript case: the input of one run of a program and the bytes it
// must write, read from a small text file of directives, one a line.
//
//   program: branchcalc
//   in: 3                      typed line, LF appended
//   in-open: \x1A              typed without a line end
//   out: Первая ветвь.         expected standard output line, CR LF appended
//   out-open: Введите X =      expected without a line end (a prompt left open)
//   err: Exception EInOutError in module {EXE} at {ADDR}.
//   exit: 1
//   stdout: /dev/full          standard output to a file, not compared
//   stdout: temporary          standard output to a disk file of the run's own
//   file-size-limit: 1024      the most bytes the program may write to a file
//   stdin: closed | /path      instead of in lines
//
// TEXT is everything after the first ": ", trailing blanks included, in
// UTF-8; it reaches the program, and is expected from it, in code page 866.
// Escapes: \r \n \t \\ and \xHH (one raw byte, not recoded). In out and err
// text {EXE} is the program's file name and {ADDR} any 8 upper-case hex
// digits. Lines starting with # and blank lines are ignored.
//
// A file of many cases names its program once, at the top, and then holds
// sections, each running to the next:
//
//   block: banner              lines that cases take in by "use: banner"
//   case: word_at_x_prompt     one case, of that name
//   use: banner                the block's lines, in this place
//   table: name | x | y        lines in which {x} and {y} stand for the
//                              columns, then a case for each row:
//   row: y_at_0 | 0 | -0.5     the case y_at_0, with x 0 and y -0.5
//
// A row's fields are split at " | ", and taken as they are, blanks included;
// escapes are read after they have been put in. A file-size limit is set
// only in a case of its own, where the build can see it (Windows has none,
// and leaves those cases out).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "process.h"

namespace harness {

struct ExpectedBytes {
    std::string bytes;                   // an address place holds 8 placeholder bytes
    std::vector<std::size_t> addresses;  // where the address places start
};

struct TranscriptCase {
    std::string program;
    std::string input;
    RunOptions options;
    bool compareOut = true;  // false when standard output goes to a file
    ExpectedBytes out;
    ExpectedBytes err;
    int exitCode = 0;
};

// `line` 0 stands for the case as a whole.
class CaseError : public std::runtime_error {
public:
    CaseError(int line, const std::string& what)
        : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + what : what), line_(line)
    {
    }
    int Line() const { return line_; }

private:
    int line_;
};

// The whole file at `path`, its bytes as they are (a case file, or the one
// a case gives as standard input); false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// `exeSuffix` completes the program's file name for {EXE}.
TranscriptCase ParseCase(std::string_view text, std::string_view exeSuffix);

struct NamedCase {
    std::string name;
    TranscriptCase transcript;
};

// Every case of a file, in the order of the file. A file without sections
// is one case, named `soleName`.
std::vector<NamedCase> ParseCases(std::string_view text, std::string_view exeSuffix, std::string_view soleName);

// The expected bytes with each address place filled from `actual` where
// `actual` has a valid address there, so that the two can be shown side by side.
std::string Resolve(const ExpectedBytes& expected, std::string_view actual);

// The offset of the first byte at which `actual` departs from `expected`,
// or std::string_view::npos when it matches.
std::size_t FirstDifference(const ExpectedBytes& expected, std::string_view actual);

}  // namespace harness
