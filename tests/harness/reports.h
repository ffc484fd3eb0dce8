// The two forms of the run-time error report, as every test and fuzz target
// checks them. Header only and plain C++, so that the console tests of a
// cross build and the fuzz targets take it without the harness library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace harness {

// 8 upper-case hexadecimal digits: the address both forms show.
inline bool IsAddress(std::string_view text)
{
    if (text.size() != 8)
        return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// The runtime-error line with its CR LF: 31 bytes.
constexpr std::size_t kRuntimeErrorLineSize = 31;

// The code of "Runtime error NNN at XXXXXXXX" and CR LF, the code
// right-aligned in 3 places; -1 when `line` is not such a line.
inline int RuntimeErrorCode(std::string_view line)
{
    constexpr std::string_view head = "Runtime error ";
    if (line.size() != kRuntimeErrorLineSize || !line.starts_with(head) || line.substr(17, 4) != " at " ||
        !IsAddress(line.substr(21, 8)) || !line.ends_with("\r\n"))
        return -1;
    std::string_view field = line.substr(head.size(), 3);
    while (field.starts_with(' '))
        field.remove_prefix(1);
    if (field.empty())
        return -1;
    int code = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return -1;
        code = code * 10 + (c - '0');
    }
    return code;
}

inline bool IsRuntimeErrorLine(std::string_view line, int code)
{
    return code >= 0 && RuntimeErrorCode(line) == code;
}

// Whether `out` ends with the runtime-error line of `code`.
inline bool EndsWithRuntimeErrorLine(std::string_view out, int code)
{
    return out.size() >= kRuntimeErrorLineSize &&
           IsRuntimeErrorLine(out.substr(out.size() - kRuntimeErrorLineSize), code);
}

struct ExceptionReport {
    std::string className;
    std::string module;
    std::string message;  // without its full stop
};

// The exception report, whole: "Exception CLASS in module MODULE at
// XXXXXXXX." CR LF, the message and its full stop CR LF, an empty line.
inline bool ParseExceptionReport(std::string_view err, ExceptionReport& report)
{
    constexpr std::string_view head = "Exception ";
    constexpr std::string_view inModule = " in module ";
    if (!err.starts_with(head) || !err.ends_with(".\r\n\r\n"))
        return false;
    const std::size_t firstEnd = err.find("\r\n");
    if (err.size() < firstEnd + 2 + 5)
        return false;
    std::string_view first = err.substr(head.size(), firstEnd - head.size());
    std::string_view message = err.substr(firstEnd + 2, err.size() - firstEnd - 2 - 5);
    if (first.size() < 13 || !first.ends_with('.') || first.substr(first.size() - 13, 4) != " at " ||
        !IsAddress(first.substr(first.size() - 9, 8)) || message.find_first_of("\r\n") != std::string_view::npos)
        return false;
    first.remove_suffix(13);
    const std::size_t split = first.find(inModule);
    if (split == std::string_view::npos || split == 0 || split + inModule.size() == first.size())
        return false;
    report.className = first.substr(0, split);
    report.module = first.substr(split + inModule.size());
    report.message = message;
    return true;
}

inline bool IsExceptionReport(std::string_view err, std::string_view className, std::string_view module,
                              std::string_view message)
{
    ExceptionReport report;
    return ParseExceptionReport(err, report) && report.className == className && report.module == module &&
           report.message == message;
}

}  // namespace harness
