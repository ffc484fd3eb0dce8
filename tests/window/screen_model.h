// What a terminal of a fixed size shows after some output, as far as the
// relay's line drawing needs: characters with xterm's wrap (the cursor waits
// in the last column until the next character), CR, LF with scrolling, BS,
// and the sequences that move the cursor (A, B, C, D, G, H) or erase (J, K).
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
    // Of each row: it wrapped into the next, which a terminal that rewraps
    // its rows at a new width (tmux, VTE) joins with it as one line.
    std::vector<bool> wrapped;

    ScreenModel(std::size_t w, std::size_t h);
    void Write(std::string_view utf8);
    // The rows, blanks at their ends dropped.
    std::vector<std::string> Rows() const;
    // A new width, as a terminal that rewraps its rows takes it: each line
    // of wrapped rows, its blanks at the end dropped, wrapped again at the
    // new width from its first row on, the cursor at its place in it; the
    // rows beyond the height scroll away at the top.
    void Rewrap(std::size_t newWidth);
    // A new width, as xterm takes it: each row cut, the cursor on its row.
    void Cut(std::size_t newWidth);

private:
    void Put(const std::string& character);
    void LineFeed();
    void Sequence(std::string_view parameters, char final);
};
