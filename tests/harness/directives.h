// The lines of a case file as the parser takes them, shared by the reading
// of one case (transcript.cpp) and of a file of many (case_file.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "transcript.h"

namespace harness {

// One "key: text" line; `line` is its number in the file.
struct Directive {
    int line;
    std::string key;
    std::string value;
};

// The directives of `text` in order, without comments and blank lines.
std::vector<Directive> SplitDirectives(std::string_view text);

// The one case that `directives` describe.
TranscriptCase BuildCase(const std::vector<Directive>& directives, std::string_view exeSuffix);

}  // namespace harness
