// Bytes shown for a person: code page 866 letters as letters, control and
// other bytes as escapes, in the notation the case files use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace harness {

// CR, LF, tab and backslash as \r \n \t \\, letters decoded, other bytes
// outside printable ASCII as \xHH.
std::string Readable(std::string_view bytes);

// A report of where `actual` first departs from `expected` (at `offset`):
// line and column, the lines around it from both sides, a caret under the
// first differing character.
std::string DescribeDifference(std::string_view stream, std::string_view expected, std::string_view actual,
                               std::size_t offset);

// `bytes` as case lines: "key: TEXT" for each line ended by CR LF and
// "key-open: TEXT" for a rest without one, ready to paste into a case file.
std::string AsCaseLines(std::string_view key, std::string_view bytes);

}  // namespace harness
