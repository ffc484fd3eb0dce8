/*
 * Plays a terminal's output into a grid of cells, so that a test can compare what the screen would
 * show. Write splits the bytes into characters, controls and escape sequences, and hands them to
 * Put, LineFeed or Sequence, which share the cursor, the waiting wrap and each row's wrapped flag.
 * Those flags are what Rewrap later relies on to join rows into lines again, so whatever moves or
 * blanks rows must keep them in step with the cells.
 */
#include "screen_model.h"

#include <algorithm>

// Both sizes must be at least 1: the cursor starts on cell 0, 0, and the clamps compute width - 1
// and height - 1.
ScreenModel::ScreenModel(std::size_t w, std::size_t h)
    : width(w), height(h), cells(h, std::vector<std::string>(w, " ")), wrapped(h, false)
{
}

// On the last row the cursor stays and the rows move up, their flags with them. The column is left
// alone; Put sets it to 0 itself when it wraps.
void ScreenModel::LineFeed()
{
    if (y + 1 < height) {
        ++y;
        return;
    }
    cells.erase(cells.begin());
    cells.emplace_back(width, " ");
    wrapped.erase(wrapped.begin());
    wrapped.push_back(false);
}

void ScreenModel::Put(const std::string& character)
{
    if (waiting) {
        waiting = false;
        // Marked before LineFeed, which may scroll the row and its flag up together; afterwards y
        // could name the new row.
        wrapped[y] = true;
        x = 0;
        LineFeed();
    }
    cells[y][x] = character;
    if (x + 1 < width)
        ++x;
    else
        waiting = true;
}

void ScreenModel::Sequence(std::string_view parameters, char final)
{
    std::size_t n = 0;
    for (char c : parameters)
        n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : n;
    // A count left out or given as 0 means 1.
    std::size_t count = n == 0 ? 1 : n;
    // Otherwise the next character would wrap from wherever the sequence left the cursor and mark
    // that row as wrapped.
    waiting = false;
    switch (final) {
    case 'A':
        // Compared first because the subtraction is unsigned: from row 2, up 5 gives 0.
        y = y > count ? y - count : 0;
        break;
    case 'B':
        y = y + count < height ? y + count : height - 1;
        break;
    case 'C':
        x = x + count < width ? x + count : width - 1;
        break;
    case 'D':
        x = x > count ? x - count : 0;
        break;
    case 'G':
        x = count <= width ? count - 1 : width - 1;
        break;
    case 'J':
        for (std::size_t i = x; i < width; ++i)
            cells[y][i] = " ";
        for (std::size_t row = y + 1; row < height; ++row) {
            cells[row].assign(width, " ");
            wrapped[row] = false;
        }
        // The row's end is now blank, so it no longer runs into the next. The flag of the row
        // above stays, as that one still runs into this.
        wrapped[y] = false;
        break;
    case 'H': {
        // Row and column, from 1; either may be left out.
        const std::size_t semicolon = parameters.find(';');
        std::size_t row = 0;
        std::size_t column = 0;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            // "3;7" gives row 3 and column 7, so y = 2 and x = 6; "5" alone sets only the row.
            std::size_t& into = semicolon == std::string_view::npos || i < semicolon ? row : column;
            if (parameters[i] >= '0' && parameters[i] <= '9')
                into = into * 10 + static_cast<std::size_t>(parameters[i] - '0');
        }
        y = std::min(row == 0 ? 0 : row - 1, height - 1);
        x = std::min(column == 0 ? 0 : column - 1, width - 1);
        break;
    }
    case 'K':
        for (std::size_t i = x; i < width; ++i)
            cells[y][i] = " ";
        wrapped[y] = false;
        break;
    default:
        break;  // the cursor's shape and the like show no characters
    }
}

void ScreenModel::Write(std::string_view utf8)
{
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Unfinished bytes stay in pending between calls, so a sequence or character may be split
        // over two writes.
        if (!pending.empty() && pending[0] == '\x1b') {
            pending += c;
            if (pending.size() == 2 && c != '[')
                pending.clear();
            else if (pending.size() > 2 && byte >= 0x40 && byte <= 0x7E) {
                // Drops ESC, '[' and the final byte: "\x1b[12C" has 5 bytes, leaving "12".
                Sequence(std::string_view(pending).substr(2, pending.size() - 3), c);
                pending.clear();
            }
            continue;
        }
        if (!pending.empty() || byte >= 0xC0) {
            pending += c;
            const auto lead = static_cast<unsigned char>(pending[0]);
            std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (pending.size() == length) {
                Put(pending);
                pending.clear();
            }
            continue;
        }
        if (c == '\x1b') {
            pending = c;
        } else if (c == '\r') {
            x = 0;
            waiting = false;
        } else if (c == '\n') {
            waiting = false;
            LineFeed();
        } else if (c == '\b') {
            waiting = false;
            x = x > 0 ? x - 1 : 0;
        } else if (byte >= 0x20 && byte != 0x7F) {
            Put(std::string(1, c));
        }
    }
}

std::vector<std::string> ScreenModel::Rows() const
{
    std::vector<std::string> rows;
    for (const auto& row : cells) {
        std::size_t end = row.size();
        while (end > 0 && row[end - 1] == " ")
            --end;
        std::string text;
        for (std::size_t i = 0; i < end; ++i)
            text += row[i];
        rows.push_back(text);
    }
    return rows;
}

// The new width must be at least 1, as the rows are stepped and the cursor's offset divided by it.
void ScreenModel::Rewrap(std::size_t newWidth)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> rowWrapped;
    std::size_t cursorRow = 0;
    std::size_t cursorColumn = 0;
    for (std::size_t first = 0; first < height;) {
        std::size_t last = first;
        while (last + 1 < height && wrapped[last])
            ++last;
        std::vector<std::string> line;
        for (std::size_t row = first; row <= last; ++row)
            line.insert(line.end(), cells[row].begin(), cells[row].end());
        std::size_t length = line.size();
        while (length > 0 && line[length - 1] == " ")
            --length;
        bool hasCursor = y >= first && y <= last;
        std::size_t offset = (y - first) * width + x;
        // Keeps the cursor's cell in the line: "ab" with the cursor in column 3 becomes 4 cells,
        // and at width 3 the cursor lands on the second row, column 0.
        if (hasCursor && offset >= length)
            length = offset + 1;
        line.resize(length, " ");
        const std::size_t top = rows.size();
        // The test for 0 gives an empty line its one blank row.
        for (std::size_t from = 0; from == 0 || from < length; from += newWidth) {
            std::vector<std::string> row(newWidth, " ");
            for (std::size_t i = from; i < length && i < from + newWidth; ++i)
                row[i - from] = line[i];
            rows.push_back(row);
            rowWrapped.push_back(from + newWidth < length);
        }
        if (hasCursor) {
            cursorRow = top + offset / newWidth;
            cursorColumn = offset % newWidth;
        }
        first = last + 1;
    }
    // Blank rows below the cursor go first, then rows at the top scroll away.
    while (rows.size() > height && rows.size() > cursorRow + 1 &&
           rows.back() == std::vector<std::string>(newWidth, " ")) {
        rows.pop_back();
        rowWrapped.pop_back();
    }
    // ... but never the cursor's: rows below the window are cut then.
    std::size_t away = rows.size() > height ? std::min(rows.size() - height, cursorRow) : 0;
    // With 5 rows, height 3 and the cursor on row 1, one row scrolls away and the resize below
    // cuts the last.
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(away));
    rowWrapped.erase(rowWrapped.begin(), rowWrapped.begin() + static_cast<std::ptrdiff_t>(away));
    rows.resize(height, std::vector<std::string>(newWidth, " "));
    rowWrapped.resize(height, false);
    cells = rows;
    wrapped = rowWrapped;
    width = newWidth;
    y = cursorRow - away;
    x = cursorColumn;
    waiting = false;
}

void ScreenModel::Cut(std::size_t newWidth)
{
    for (auto& row : cells)
        row.resize(newWidth, " ");
    // Rows are cut or padded one by one, so none continues into the next any more.
    wrapped.assign(height, false);
    width = newWidth;
    x = x < newWidth ? x : newWidth - 1;
    waiting = false;
}
