/*
 * Turns the text of a case into a TranscriptCase and compares a program's output with it.
 * SplitDirectives cuts the text into keyed lines, and BuildCase turns these into input, run
 * options and expected bytes, with DecodeText handling escapes, recoding and placeholders.
 * Addresses aren't known beforehand, so their places are filled with a placeholder and their
 * offsets kept in ExpectedBytes. Resolve and FirstDifference later use those offsets to accept a
 * valid address from the actual output. Errors in a case are thrown as CaseError, with the line
 * number where one line is to blame.
 */
#include "transcript.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "cp866.h"
#include "directives.h"

namespace harness {

namespace {

constexpr std::size_t kAddressDigits = 8;
// Not a hex digit, so an unfilled place never passes for an address.
constexpr char kAddressPlaceholder = 'H';

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Stricter than HexValue: an address in lower-case digits counts as a difference.
bool IsAddressDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Turns TEXT into bytes. With `placeholders`, {EXE} and {ADDR} are taken as
// such and address places recorded in `addresses`.
std::string DecodeText(const Directive& d, bool placeholders, std::string_view exeName,
                       std::vector<std::size_t>* addresses, std::size_t base)
{
    std::string bytes;
    std::string plain;  // UTF-8 waiting to be recoded
    // Plain text is gathered and recoded in runs, so a character of several UTF-8 bytes reaches
    // the conversion whole. Each escape or placeholder flushes first, which keeps the bytes in
    // order and raw \xHH bytes out of the recoding.
    auto flush = [&] {
        try {
            bytes += Utf8ToCp866(plain);
        } catch (const std::invalid_argument& e) {
            throw CaseError(d.line, e.what());
        }
        plain.clear();
    };
    const std::string& s = d.value;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '\\') {
            if (i + 1 >= s.size())
                throw CaseError(d.line, "a lone \\ at the end of the text");
            char e = s[i + 1];
            flush();
            if (e == 'r' || e == 'n' || e == 't' || e == '\\') {
                bytes += e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : '\\';
                i += 2;
            } else if (e == 'x' && i + 3 < s.size() && HexValue(s[i + 2]) >= 0 && HexValue(s[i + 3]) >= 0) {
                // For \x1A this is 1 * 16 + 10 = 26, one raw byte.
                bytes += static_cast<char>(HexValue(s[i + 2]) * 16 + HexValue(s[i + 3]));
                i += 4;
            } else {
                throw CaseError(d.line, std::string("unknown escape \\") + e + " (known: \\r \\n \\t \\\\ \\xHH)");
            }
            continue;
        }
        if (placeholders && s.compare(i, 5, "{EXE}") == 0) {
            flush();
            bytes += exeName;
            i += 5;
            continue;
        }
        if (placeholders && s.compare(i, 6, "{ADDR}") == 0) {
            flush();
            // The offset counts from the start of the whole stream: with 40 bytes from earlier
            // lines and 12 decoded in this one, 52 is recorded. The flush above must come first,
            // or the waiting text would be missing from the count.
            addresses->push_back(base + bytes.size());
            bytes.append(kAddressDigits, kAddressPlaceholder);
            i += 6;
            continue;
        }
        plain += s[i++];
    }
    flush();
    return bytes;
}

// The whole of `text` as a decimal number; false for anything else or a
// number beyond T.
template <typename T>
bool WholeNumber(std::string_view text, T& value)
{
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, value);
    // Requiring ptr to reach the end refuses input such as "12x", where from_chars would be
    // content with 12.
    return ec == std::errc() && ptr == last;
}

void Append(ExpectedBytes& into, const Directive& d, std::string_view exeName, bool lineEnd)
{
    // The size passed as base is that before this line is added, since DecodeText returns before
    // the append.
    into.bytes += DecodeText(d, true, exeName, &into.addresses, into.bytes.size());
    if (lineEnd)
        into.bytes += "\r\n";
}

}  // namespace

std::vector<Directive> SplitDirectives(std::string_view text)
{
    std::vector<Directive> directives;
    int lineNo = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        // A case file checked out with CR LF line ends reads the same.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        // The first colon ends the key, so the text may hold colons of its own.
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            throw CaseError(lineNo, "expected \"key: text\", got \"" + std::string(line) + "\"");
        Directive d{lineNo, std::string(line.substr(0, colon)), ""};
        std::string_view rest = line.substr(colon + 1);
        if (!rest.empty()) {
            if (rest[0] != ' ')
                throw CaseError(lineNo, "a blank must follow \"" + d.key + ":\"");
            // Only one blank is dropped; any further ones belong to the text. "out:" with nothing
            // after it gives an empty value, which stands for an empty output line.
            d.value = std::string(rest.substr(1));
        }
        directives.push_back(std::move(d));
    }
    return directives;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return true;
}

TranscriptCase ParseCase(std::string_view text, std::string_view exeSuffix)
{
    return BuildCase(SplitDirectives(text), exeSuffix);
}

TranscriptCase BuildCase(const std::vector<Directive>& directives, std::string_view exeSuffix)
{
    TranscriptCase c;
    bool haveExit = false;
    bool haveStdin = false;
    bool haveIn = false;
    bool haveOut = false;
    // The program is looked up in a pass of its own, because {EXE} needs its name and the program
    // line may stand below the lines that use it.
    for (const Directive& d : directives) {
        if (d.key != "program")
            continue;
        if (!c.program.empty())
            throw CaseError(d.line, "a second program line");
        if (d.value.empty() || d.value.find('/') != std::string::npos)
            throw CaseError(d.line, "the program is a plain name");
        c.program = d.value;
    }
    if (c.program.empty())
        throw CaseError(0, "no program line");
    const std::string exeName = c.program + std::string(exeSuffix);

    for (const Directive& d : directives) {
        if (d.key == "program") {
            continue;
        } else if (d.key == "in" || d.key == "in-open") {
            // Placeholders are off for input, so {EXE} and {ADDR} are typed literally and no
            // address list is needed.
            c.input += DecodeText(d, false, exeName, nullptr, 0);
            if (d.key == "in")
                c.input += '\n';
            haveIn = true;
        } else if (d.key == "out" || d.key == "out-open") {
            Append(c.out, d, exeName, d.key == "out");
            haveOut = true;
        } else if (d.key == "err") {
            Append(c.err, d, exeName, true);
        } else if (d.key == "exit") {
            int code = -1;
            if (haveExit)
                throw CaseError(d.line, "a second exit line");
            // WholeNumber takes any int, so the range is checked apart: 256 is a number, but not
            // an exit code.
            if (!WholeNumber(d.value, code) || code < 0 || code > 255)
                throw CaseError(d.line, "the exit code is a number from 0 to 255");
            c.exitCode = code;
            haveExit = true;
        } else if (d.key == "stdout") {
            if (d.value.empty())
                throw CaseError(d.line, "stdout names a file");
            c.options.stdoutSink = d.value == "temporary" ? StdoutSink::TemporaryFile : StdoutSink::File;
            c.options.stdoutPath = d.value;
            // Output sent to a file isn't compared, which is why out lines are refused at the end.
            c.compareOut = false;
        } else if (d.key == "file-size-limit") {
            std::uint64_t bytes = 0;
            if (!WholeNumber(d.value, bytes) || bytes == 0)
                throw CaseError(d.line, "the file-size limit is a number of bytes above 0");
            c.options.fileSizeLimit = bytes;
        } else if (d.key == "stdin") {
            if (haveStdin)
                throw CaseError(d.line, "a second stdin line");
            if (d.value == "closed") {
                c.options.stdinSource = StdinSource::Closed;
            } else if (!d.value.empty()) {
                c.options.stdinSource = StdinSource::File;
                c.options.stdinPath = d.value;
            } else {
                throw CaseError(d.line, "stdin is \"closed\" or a file");
            }
            haveStdin = true;
        } else {
            throw CaseError(d.line, "unknown directive \"" + d.key + "\"");
        }
    }
    // Lines that could never be checked would only mislead the reader.
    if (haveStdin && haveIn)
        throw CaseError(0, "in lines together with a stdin line");
    // Checked after the loop, since the two kinds of line may come in either order.
    if (!c.compareOut && haveOut)
        throw CaseError(0, "out lines together with a stdout line");
    return c;
}

std::string Resolve(const ExpectedBytes& expected, std::string_view actual)
{
    // Works on a copy, and each replacement is as long as the place it fills, so the other offsets
    // stay right.
    std::string shown = expected.bytes;
    for (std::size_t at : expected.addresses) {
        // An address cut off by the end of the output keeps its placeholder and so shows up as a
        // difference.
        if (at + kAddressDigits > actual.size())
            continue;
        std::string_view candidate = actual.substr(at, kAddressDigits);
        bool valid = true;
        for (char ch : candidate)
            valid = valid && IsAddressDigit(ch);
        if (valid)
            shown.replace(at, kAddressDigits, candidate);
    }
    return shown;
}

std::size_t FirstDifference(const ExpectedBytes& expected, std::string_view actual)
{
    std::string shown = Resolve(expected, actual);
    std::size_t common = std::min(shown.size(), actual.size());
    std::size_t first = std::string_view::npos;
    for (std::size_t i = 0; i < common; ++i) {
        if (shown[i] != actual[i]) {
            first = i;
            break;
        }
    }
    // One side is the beginning of the other, so they part where the shorter ends: 10 bytes
    // expected and 7 received give 7.
    if (first == std::string_view::npos && shown.size() != actual.size())
        first = common;
    // A placeholder still present means that no valid address stood there, even if the output has
    // the same letter. With "HHHHHHHH" on both sides the loop above finds nothing, and this one
    // reports the start of the place. The bound `i < first` lets the result move only towards the
    // front.
    for (std::size_t at : expected.addresses) {
        for (std::size_t i = at; i < at + kAddressDigits && i < first; ++i) {
            if (shown[i] == kAddressPlaceholder) {
                first = i;
                break;
            }
        }
    }
    return first;
}

}  // namespace harness
