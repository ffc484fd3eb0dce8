// What a terminal of a fixed size shows after some output, as far as the
// relay's line drawing needs: characters with xterm's wrap (the cursor waits
// in the last column until the next character), CR, LF with scrolling, BS,
// and the sequences that move the cursor (A, B, C, D, G) or erase (J, K).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ScreenModel {
    std::size_t width;
    std::size_t height;
    std::vector<std::vector<std::string>> cells;  // one UTF-8 character a cell
    std::size_t x = 0;
    std::size_t y = 0;
    bool waiting = false;  // in the last column, waiting to wrap
    std::string pending;   // an escape sequence or a character not yet complete

    ScreenModel(std::size_t w, std::size_t h);
    void Write(std::string_view utf8);
    // The rows, blanks at their ends dropped.
    std::vector<std::string> Rows() const;

private:
    void Put(const std::string& character);
    void LineFeed();
    void Sequence(std::string_view parameters, char final);
};
