/*
 * Turns raw output bytes into printable text for test failure messages and for case lines. Both
 * uses pass each byte through one escaping routine, which writes control bytes as escapes and the
 * letters Cp866Letter knows as UTF-8. A difference report splits both streams into lines, finds
 * the line and column of the given offset, and shows the lines around it with a caret below.
 * Nothing is kept between calls.
 */
#include "readable.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cp866.h"

namespace harness {

namespace {

constexpr std::size_t kContextLines = 2;

void AppendReadable(std::string& out, unsigned char b, bool caseText)
{
    // Room for a backslash, an x, two hex digits and the terminating NUL.
    char hex[5];
    if (b == '\r') {
        out += "\\r";
    } else if (b == '\n') {
        out += "\\n";
    } else if (b == '\t') {
        out += "\\t";
    } else if (b == '\\') {
        // Doubled so that a backslash in the data can't be read as the start of an escape.
        out += "\\\\";
    } else if (b >= 0x20 && b < 0x7F && !(caseText && (b == '{'))) {
        // With caseText a '{' skips this branch and goes on to the letter lookup, then to hex.
        out += static_cast<char>(b);
    } else if (char32_t letter = Cp866Letter(b)) {
        AppendUtf8(out, letter);
    } else {
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
    }
}

// Display width of the readable form, one column per character.
std::size_t Columns(std::string_view utf8)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the others counts characters.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Lines including their LF; a last line without one counts too.
std::vector<std::string_view> Lines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::size_t len = end == std::string_view::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(0, len));
        bytes.remove_prefix(len);
    }
    return lines;
}

void ShowLine(std::string& out, std::string_view label, std::size_t number,
              const std::vector<std::string_view>& lines)
{
    char head[32];
    std::snprintf(head, sizeof head, "%4zu | ", number + 1);
    out += "  ";
    out += label;
    out += head;
    out += number < lines.size() ? Readable(lines[number]) : "(end of output)";
    out += '\n';
}

}  // namespace

std::string Readable(std::string_view bytes)
{
    std::string out;
    for (char c : bytes)
        AppendReadable(out, static_cast<unsigned char>(c), false);
    return out;
}

std::string DescribeDifference(std::string_view stream, std::string_view expected, std::string_view actual,
                               std::size_t offset)
{
    std::string_view common = expected.substr(0, std::min(offset, expected.size()));
    std::size_t line = static_cast<std::size_t>(std::count(common.begin(), common.end(), '\n'));
    std::size_t lineStart = common.rfind('\n');
    lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    std::string prefix = Readable(common.substr(lineStart));

    std::string out;
    out += std::string(stream) + ": first difference at byte " + std::to_string(offset) + " (line " +
           std::to_string(line + 1) + ", column " + std::to_string(Columns(prefix) + 1) + "); expected " +
           std::to_string(expected.size()) + " bytes, got " + std::to_string(actual.size()) + "\n";

    auto expectedLines = Lines(expected);
    auto actualLines = Lines(actual);
    // The test keeps the unsigned subtraction from wrapping on the first two lines.
    for (std::size_t i = line >= kContextLines ? line - kContextLines : 0; i < line; ++i)
        ShowLine(out, "both    ", i, expectedLines);
    ShowLine(out, "expected", line, expectedLines);
    ShowLine(out, "actual  ", line, actualLines);
    // Two spaces of indent, the 8-character label and the 7-character number field precede the
    // text in ShowLine.
    out += std::string(2 + 8 + 7 + Columns(prefix), ' ') + "^\n";
    for (std::size_t i = line + 1; i <= line + kContextLines && i < expectedLines.size(); ++i)
        ShowLine(out, "expected", i, expectedLines);
    for (std::size_t i = line + 1; i <= line + kContextLines && i < actualLines.size(); ++i)
        ShowLine(out, "actual  ", i, actualLines);
    return out;
}

std::string AsCaseLines(std::string_view key, std::string_view bytes)
{
    std::string out;
    while (!bytes.empty()) {
        // Only CRLF ends a line; a lone CR or LF stays in the text as an escape. With key "out",
        // "a\r\nb" gives "out: a" and "out-open: b".
        std::size_t end = bytes.find("\r\n");
        bool open = end == std::string_view::npos;
        std::string_view text = bytes.substr(0, open ? bytes.size() : end);
        out += std::string(key) + (open ? "-open:" : ":");
        if (!text.empty())
            out += ' ';
        for (char c : text)
            AppendReadable(out, static_cast<unsigned char>(c), true);
        out += '\n';
        bytes.remove_prefix(open ? bytes.size() : end + 2);
    }
    return out;
}

}  // namespace harness
